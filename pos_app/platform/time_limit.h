#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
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
template <typename Work>
auto callWithTimeLimit(std::chrono::milliseconds limit, Work work, const std::string& what) {
    using Result = decltype(work());
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    auto result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(limit) != std::future_status::ready) {
        throw TimeLimitExceeded(what + ": no answer within " + std::to_string(limit.count()) + " ms");
    }
    return result.get();
}

}  // namespace pos
