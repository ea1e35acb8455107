#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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

// The peer has not answered a call whose caller already gave up on it: a new
// call is refused at once rather than left to hang beside it.
class PeerNotAnswering : public TimeLimitExceeded {
public:
    using TimeLimitExceeded::TimeLimitExceeded;
};

// The calls to one peer that may hang (a print server, a device library),
// each bounded as callWithTimeLimit bounds it, and at most one in flight: a
// call that hangs costs one thread, however often the cashier presses. A call
// that comes while another one is still answered in time waits for it within
// its own limit; one that comes while a call hangs past its limit fails at
// once with PeerNotAnswering, and no thread is started for it. Once the hung
// call ends, calls go through again. Safe to call from several threads.
class OneCallAtATime {
public:
    template <typename Work>
    auto call(std::chrono::milliseconds limit, Work work, const std::string& what) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        uint64_t mine = 0;
        {
            std::unique_lock lock(peer_->mutex);
            const auto free = [this] { return !peer_->running || peer_->abandoned; };
            if (!peer_->changed.wait_until(lock, deadline, free)) {
                throw TimeLimitExceeded(what + ": the call before it did not end within " +
                                        std::to_string(limit.count()) + " ms");
            }
            if (peer_->running) throw PeerNotAnswering(what + ": the call before it still has no answer");
            peer_->running = true;
            peer_->abandoned = false;
            mine = ++peer_->calls;
        }
        // The peer is free again as soon as the work returns, on the call's
        // own thread and before its caller hears of it, so that the caller's
        // next call finds it free; also when the thread never starts.
        auto ending = std::shared_ptr<void>(nullptr, [peer = peer_](void*) {
            {
                std::lock_guard lock(peer->mutex);
                peer->running = false;
                peer->abandoned = false;
            }
            peer->changed.notify_all();
        });
        auto bounded = [ending = std::move(ending), work = std::move(work)]() mutable {
            const auto ends = std::move(ending);
            return work();
        };
        const auto left = std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                     deadline - std::chrono::steady_clock::now()));
        try {
            return callWithTimeLimit(left, std::move(bounded), what);
        } catch (const TimeLimitExceeded&) {
            {
                std::lock_guard lock(peer_->mutex);
                if (peer_->running && peer_->calls == mine) peer_->abandoned = true;
            }
            peer_->changed.notify_all();
            throw;
        }
    }

    // Waits, at most `cap`, until no call is in flight; whether none is.
    bool waitUntilFree(std::chrono::milliseconds cap) const {
        std::unique_lock lock(peer_->mutex);
        return peer_->changed.wait_for(lock, cap, [this] { return !peer_->running; });
    }

private:
    struct Peer {
        std::mutex mutex;
        std::condition_variable changed;
        bool running = false;
        bool abandoned = false;  // its caller gave up waiting for it
        uint64_t calls = 0;      // the number of the call in flight, or of the last one
    };
    // Shared with the call's thread, which may outlive this object.
    std::shared_ptr<Peer> peer_ = std::make_shared<Peer>();
};

}  // namespace pos
