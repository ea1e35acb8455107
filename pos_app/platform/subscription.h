/*
 * Ties a listener's removal to an object's lifetime through one stored callback. Moving hands the
 * callback on and leaves the source empty, so it runs at most once. An empty or already cancelled
 * Subscription does nothing when destroyed.
 */
#pragma once

#include <functional>
#include <memory>

namespace pos {

// Cancels a listener when cancelled or destroyed. Movable, not copyable.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::move(other.cancel_)) { other.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::move(other.cancel_);
            other.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel() {
        if (cancel_) {
            // Cleared before the call, so a callback that cancels this object again finds nothing
            // left to run.
            auto cancel = std::move(cancel_);
            cancel_ = nullptr;
            cancel();
        }
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

}  // namespace pos
