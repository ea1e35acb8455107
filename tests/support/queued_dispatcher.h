#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "platform/dispatcher.h"

namespace pos {

// Holds dispatched callbacks until the test runs them, as an event loop would
// on its next turns: shows what happens later and what happens at once.
class QueuedDispatcher final : public Dispatcher {
public:
    void dispatch(std::function<void()> callback) override { queue_.push_back(std::move(callback)); }

    std::size_t pending() const { return queue_.size(); }

    // Runs callbacks, including those they queue, until none is left.
    void runAll() {
        while (!queue_.empty()) {
            auto next = std::move(queue_.front());
            queue_.pop_front();
            next();
        }
    }

private:
    std::deque<std::function<void()>> queue_;
};

}  // namespace pos
