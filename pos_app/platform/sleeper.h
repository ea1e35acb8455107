#pragma once

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace pos {

// Every deliberate wait of the program goes through here, so tests can
// record the waits instead of sitting through them.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

class ThreadSleeper final : public Sleeper {
public:
    void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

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
