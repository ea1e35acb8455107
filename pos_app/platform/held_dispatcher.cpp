#include "platform/held_dispatcher.h"

#include <stdexcept>
#include <utility>

namespace pos {

void HeldDispatcher::dispatch(std::function<void()> callback) {
    std::shared_ptr<Dispatcher> target;
    {
        const std::lock_guard lock(mutex_);
        if (!target_) {
            held_.push_back(std::move(callback));
            return;
        }
        target = target_;
    }
    target->dispatch(std::move(callback));
}

void HeldDispatcher::release(std::shared_ptr<Dispatcher> target) {
    if (!target) throw std::invalid_argument("a held dispatcher is released to a dispatcher");
    std::unique_lock lock(mutex_);
    if (target_ || releasing_) throw std::logic_error("a held dispatcher is released once");
    releasing_ = true;
    // Handed on outside the lock, as a target may run them at once; what
    // arrives meanwhile is still held, so nothing overtakes them.
    while (!held_.empty()) {
        auto batch = std::exchange(held_, {});
        lock.unlock();
        for (auto& callback : batch) target->dispatch(std::move(callback));
        lock.lock();
    }
    target_ = std::move(target);
}

}  // namespace pos
