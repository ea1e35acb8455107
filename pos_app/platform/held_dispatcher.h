#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/dispatcher.h"

namespace pos {

// Stands for the UI loop before it exists: start-up's work begins before the
// window system is up, and its results wait here until the loop's own
// dispatcher is given. Then they go there in the order they came, and every
// later one goes straight through.
class HeldDispatcher final : public Dispatcher {
public:
    void dispatch(std::function<void()> callback) override;

    // Once only; a second target is a programming error.
    void release(std::shared_ptr<Dispatcher> target);

private:
    std::mutex mutex_;
    std::shared_ptr<Dispatcher> target_;
    std::deque<std::function<void()>> held_;
    bool releasing_ = false;
};

}  // namespace pos
