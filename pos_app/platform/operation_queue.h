#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace pos {

// A screen's operations, one at a time, in the order they arrive: the next
// one starts only when the one before has ended, by publishing its result or
// by failing. An operation may hop to the workers and back as often as it
// needs (through BackgroundCalls, whose callbacks it wraps with its handle);
// the queue only cares that it ends, exactly once.
//
//     queue_.enqueue("scan", [this, code](const OperationQueue::Handle& op) {
//         calls_.run([s = services_, code] { return s.products->getByCode(code); },
//                    op.finish([this](ProductDto product) { emit(withRow(product)); }),
//                    op.failure());
//     }, [this](std::exception_ptr error) { emit(failed(error)); });
//
// It lives on the UI thread and is used only there. Its owner's end closes
// it: the operations still waiting are dropped and the running one delivers
// nothing more.
class OperationQueue {
public:
    class Handle;
    using Start = std::function<void(const Handle&)>;
    using Failed = std::function<void(std::exception_ptr)>;

    OperationQueue();
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // Runs `start` once every operation given before has ended; at once when
    // none runs or waits. `failed` is the operation's failure path: a step
    // that failed, a start or a callback that threw, or an ending forgotten.
    // `name` names the operation in the log.
    void enqueue(std::string name, Start start, Failed failed = {});

    // Nothing runs and nothing waits.
    bool idle() const;

    // Drops the waiting operations; the running one delivers nothing more.
    void close();

private:
    struct Queue;
    struct Running;
    std::shared_ptr<Queue> queue_;
};

// What a running operation holds. Its copies share one ending: the first
// `done` or `fail` ends the operation and lets the next one start; a later one
// is logged and changes nothing. When the last copy goes without either, the
// operation fails, so a forgotten ending never holds the queue up.
class OperationQueue::Handle {
public:
    // The operation has published its result.
    void done() const { end(*running_, nullptr); }
    // The operation failed: its failure path runs, unless the queue is closed.
    void fail(std::exception_ptr error) const { end(*running_, std::move(error)); }

    // A callback for a step's result that goes on with the operation: `next`
    // runs while the operation is live, and what it throws fails it.
    template <typename Next>
    auto step(Next next) const {
        return [running = running_, next = std::move(next)](auto&&... result) mutable {
            call(running, next, false, std::forward<decltype(result)>(result)...);
        };
    }

    // The same for the last step: once `last` has run, the operation is done.
    template <typename Last>
    auto finish(Last last) const {
        return [running = running_, last = std::move(last)](auto&&... result) mutable {
            call(running, last, true, std::forward<decltype(result)>(result)...);
        };
    }

    // The failure path as a callback, for the error of a step.
    std::function<void(std::exception_ptr)> failure() const {
        return [running = running_](std::exception_ptr error) { end(*running, std::move(error)); };
    }

private:
    friend struct OperationQueue::Queue;
    friend struct OperationQueue::Running;
    explicit Handle(std::shared_ptr<Running> running) : running_(std::move(running)) {}

    static bool isLive(const Running& running);
    static void end(Running& running, std::exception_ptr error);
    // A callback threw: logged, then the operation fails with it.
    static void threw(Running& running, std::exception_ptr error);

    template <typename F, typename... Result>
    static void call(const std::shared_ptr<Running>& running, F& f, bool ends, Result&&... result) {
        if (!isLive(*running)) return;
        try {
            f(std::forward<Result>(result)...);
        } catch (...) {
            threw(*running, std::current_exception());
            return;
        }
        if (ends) end(*running, nullptr);
    }

    std::shared_ptr<Running> running_;
};

}  // namespace pos
