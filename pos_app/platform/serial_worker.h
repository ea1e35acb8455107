#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/dispatcher.h"

namespace pos {

// A job that was still queued when its worker stopped: it never ran.
class JobCancelled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A thread with a first-in-first-out queue: one job at a time, in the order
// the jobs were submitted.
//
// Stopping (shutdown, or destruction) lets the running job end and drops every
// job that has not started: with a silent database each queued statement would
// cost its whole time limit, so exit waits for one job at most. A dropped job's
// caller hears of it through its cancel action, never by waiting forever.
class SerialWorker {
public:
    // `name` names the worker in the log.
    explicit SerialWorker(std::string name);
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Runs `job` on the worker. A job that throws is logged and dropped. When
    // the worker stops before the job started, `onCancel` runs instead, on the
    // thread that stops the worker. Fails with std::logic_error once stopping.
    void post(std::function<void()> job, std::function<void()> onCancel = {});

    // Runs `work` on the worker, then hands its result or its exception to
    // `onValue` or `onError` through `dispatcher`; the callbacks go with it and
    // are released on the dispatcher's thread. A job dropped at shutdown hands
    // `onError` a JobCancelled.
    template <typename Work, typename OnValue, typename OnError>
    void submit(Work work, std::shared_ptr<Dispatcher> dispatcher, OnValue onValue, OnError onError) {
        using Result = std::invoke_result_t<Work>;
        struct Call {
            Work work;
            std::shared_ptr<Dispatcher> dispatcher;
            OnValue onValue;
            OnError onError;
        };
        auto call = std::make_shared<Call>(
            Call{std::move(work), std::move(dispatcher), std::move(onValue), std::move(onError)});
        // The cancel action holds the call weakly: the job alone owns it.
        std::weak_ptr<Call> cancelled = call;
        post(
            [call = std::move(call)]() mutable {
                std::shared_ptr<Result> result;
                std::exception_ptr error;
                try {
                    if constexpr (std::is_void_v<Result>) {
                        call->work();
                    } else {
                        result = std::make_shared<Result>(call->work());
                    }
                } catch (...) {
                    error = std::current_exception();
                }
                // The whole call is handed over, not shared: the worker keeps
                // no hold on an exception or a callback once the receiving
                // thread may let go of it, so both are freed there.
                const auto receiver = call->dispatcher;
                receiver->dispatch(
                    [call = std::move(call), result = std::move(result), error = std::move(error)]() mutable {
                        if (error) {
                            call->onError(error);
                        } else if constexpr (std::is_void_v<Result>) {
                            call->onValue();
                        } else {
                            call->onValue(std::move(*result));
                        }
                    });
            },
            [cancelled, name = name_] {
                const auto unrun = cancelled.lock();
                if (!unrun) return;
                auto error = std::make_exception_ptr(JobCancelled(name + " stopped before the job ran"));
                unrun->dispatcher->dispatch(
                    [onError = unrun->onError, error = std::move(error)]() mutable { onError(error); });
            });
    }

    // Stops taking jobs, drops the queued ones (their cancel actions run here)
    // and waits for the running job, if any. Later calls do nothing.
    void shutdown();

    // The first half of shutdown, without the wait: several workers stopped
    // this way first wait for their running jobs side by side.
    void stop();

    bool onWorkerThread() const { return std::this_thread::get_id() == threadId_; }

private:
    struct Job {
        std::function<void()> run;
        std::function<void()> cancel;
    };

    void loop();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

}  // namespace pos
