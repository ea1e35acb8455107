#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace pos {

class TimeLimitExceeded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs `work` on a thread of its own and answers its result (or rethrows its
// exception). When the result is not there within `limit`, the caller is
// freed with TimeLimitExceeded and the thread is left to finish alone: it owns
// everything it touches, so nothing of the caller is used after the return.
// For calls into libraries that may block beyond their own time-outs.
//
// An exception crosses whole: the thread lets go of it before the hand-over
// and the caller takes it out, so only one thread ever holds it. (Shared, the
// last holder would free it through a reference count that the uninstrumented
// C++ runtime keeps, unseen by ThreadSanitizer, which then reports a race.)
template <typename Work>
auto callWithTimeLimit(std::chrono::milliseconds limit, Work work, const std::string& what) {
    using Result = decltype(work());
    using Value = std::conditional_t<std::is_void_v<Result>, bool, Result>;  // bool: unused
    struct Handover {
        std::mutex mutex;
        std::condition_variable ready;
        bool done = false;
        std::optional<Value> value;
        std::exception_ptr error;
    };
    auto handover = std::make_shared<Handover>();
    std::thread([handover, work = std::move(work)]() mutable {
        std::optional<Value> value;
        std::exception_ptr error;
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
            } else {
                value.emplace(work());
            }
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(handover->mutex);
            handover->value = std::move(value);
            handover->error = std::move(error);
            handover->done = true;
        }
        handover->ready.notify_all();
    }).detach();

    std::unique_lock lock(handover->mutex);
    if (!handover->ready.wait_for(lock, limit, [&] { return handover->done; })) {
        throw TimeLimitExceeded(what + ": no answer within " + std::to_string(limit.count()) + " ms");
    }
    std::exception_ptr error = std::move(handover->error);
    std::optional<Value> value = std::move(handover->value);
    lock.unlock();
    if (error) std::rethrow_exception(std::move(error));
    if constexpr (!std::is_void_v<Result>) return std::move(*value);
}

}  // namespace pos
