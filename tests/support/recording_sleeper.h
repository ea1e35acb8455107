#pragma once

#include <chrono>
#include <mutex>
#include <vector>

#include "platform/sleeper.h"

namespace pos {

// Returns at once and remembers each wait that was asked for.
class RecordingSleeper final : public Sleeper {
public:
    void sleep(std::chrono::milliseconds duration) override {
        std::lock_guard lock(mutex_);
        waits_.push_back(duration);
    }
    std::vector<std::chrono::milliseconds> waits() const {
        std::lock_guard lock(mutex_);
        return waits_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::chrono::milliseconds> waits_;
};

}  // namespace pos
