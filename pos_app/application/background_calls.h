#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/debug_log.h"
#include "platform/dispatcher.h"
#include "platform/serial_worker.h"
#include "platform/store_worker.h"

namespace pos {

// How a state holder reaches the database (or, over the network worker, the
// servers): its service calls run on the worker, one at a time in the order
// given, and their results come back through the dispatcher (the UI loop). A
// result that arrives after its owner was destroyed is dropped.
class BackgroundCalls {
public:
    BackgroundCalls(std::shared_ptr<SerialWorker> worker, std::shared_ptr<Dispatcher> dispatcher)
        : worker_(std::move(worker)), dispatcher_(std::move(dispatcher)), alive_(std::make_shared<char>()) {}
    BackgroundCalls(BackgroundCalls&&) = default;
    BackgroundCalls& operator=(BackgroundCalls&&) = default;
    BackgroundCalls(const BackgroundCalls&) = delete;
    BackgroundCalls& operator=(const BackgroundCalls&) = delete;

    // `work` on the worker, then `onValue(result)` or `onError(exception)`
    // through the dispatcher. The callbacks travel to the dispatcher with the
    // result, so they are released there, never on the worker: whatever they
    // hold is never let go by the worker's thread. What `onValue` throws is
    // logged and handed to `onError`; what `onError` throws is logged. A call
    // dropped because the worker stopped before it ran reaches `onError` with
    // JobCancelled.
    template <typename Work, typename OnValue>
    void run(Work work, OnValue onValue, std::function<void(std::exception_ptr)> onError) {
        struct Callbacks {
            std::weak_ptr<char> alive;
            OnValue onValue;
            std::function<void(std::exception_ptr)> onError;
        };
        auto callbacks = std::make_shared<Callbacks>(Callbacks{alive_, std::move(onValue), std::move(onError)});
        worker_->submit(
            std::move(work), dispatcher_,
            [callbacks](auto&&... result) {
                if (callbacks->alive.expired()) return;
                try {
                    callbacks->onValue(std::forward<decltype(result)>(result)...);
                } catch (...) {
                    const auto error = std::current_exception();
                    debugLog()->error("a call's result could not be taken: {}", describeFailure(error));
                    // The result's callback may have closed its owner.
                    if (!callbacks->alive.expired()) fail(*callbacks, error);
                }
            },
            [callbacks](std::exception_ptr error) {
                if (!callbacks->alive.expired()) fail(*callbacks, error);
            });
    }

    // `work` on the worker with no answer; a failure is logged by the worker.
    void post(std::function<void()> work) { worker_->post(std::move(work)); }

private:
    template <typename Callbacks>
    static void fail(Callbacks& callbacks, const std::exception_ptr& error) {
        if (!callbacks.onError) return;
        try {
            callbacks.onError(error);
        } catch (...) {
            debugLog()->error("a call's failure could not be taken: {}", describeFailure(std::current_exception()));
        }
    }

    std::shared_ptr<SerialWorker> worker_;
    std::shared_ptr<Dispatcher> dispatcher_;
    std::shared_ptr<char> alive_;
};

}  // namespace pos
