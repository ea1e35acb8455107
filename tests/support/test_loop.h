#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/dispatcher.h"
#include "platform/serial_worker.h"

namespace pos::test {

// The UI loop of a test without Qt: callbacks dispatched from any thread (the
// store worker's) wait here until the test thread runs them.
class TestLoop final : public Dispatcher {
public:
    void dispatch(std::function<void()> callback) override {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(callback));
        }
        arrived_.notify_all();
    }

    // Runs callbacks as they arrive until `done` holds. False when nothing
    // more arrived for a long while: a safety net, never a timing.
    bool runUntil(const std::function<bool()>& done) {
        while (!done()) {
            std::function<void()> next;
            {
                std::unique_lock lock(mutex_);
                if (!arrived_.wait_for(lock, kGiveUp, [this] { return !queue_.empty(); })) return false;
                next = std::move(queue_.front());
                queue_.pop_front();
            }
            next();
        }
        return true;
    }

    // Runs everything the worker still has to do and everything that comes
    // back from it, including work that the callbacks hand on, until both
    // are quiet.
    bool settle(SerialWorker& worker) {
        for (;;) {
            auto marker = std::make_shared<bool>(false);
            std::size_t ran = 0;
            worker.post([this, marker] { dispatch([marker] { *marker = true; }); });
            const bool reached = runUntil([&] {
                if (*marker) return true;
                ++ran;
                return false;
            });
            if (!reached) return false;
            // The marker was the first callback: nothing else came back meanwhile.
            if (ran <= 1) return true;
        }
    }

private:
    static constexpr std::chrono::seconds kGiveUp{30};

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace pos::test
