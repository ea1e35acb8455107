#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/dispatcher.h"

namespace pos {

// A thread with a first-in-first-out queue: one job at a time, in the order
// the jobs were submitted. On destruction it finishes every queued job before
// it stops, so no submitted write is dropped.
class SerialWorker {
public:
    // `name` names the worker in the log.
    explicit SerialWorker(std::string name);
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Runs `job` on the worker. A job that throws is logged and dropped.
    void post(std::function<void()> job);

    // Runs `work` on the worker, then hands its result or its exception to
    // `onValue` or `onError` through `dispatcher`.
    template <typename Work, typename OnValue, typename OnError>
    void submit(Work work, std::shared_ptr<Dispatcher> dispatcher, OnValue onValue, OnError onError) {
        using Result = std::invoke_result_t<Work>;
        post([work = std::move(work), dispatcher = std::move(dispatcher), onValue = std::move(onValue),
              onError = std::move(onError)]() mutable {
            try {
                if constexpr (std::is_void_v<Result>) {
                    work();
                    dispatcher->dispatch([onValue]() mutable { onValue(); });
                } else {
                    auto result = std::make_shared<Result>(work());
                    dispatcher->dispatch([onValue, result]() mutable { onValue(std::move(*result)); });
                }
            } catch (...) {
                auto error = std::current_exception();
                dispatcher->dispatch([onError, error]() mutable { onError(error); });
            }
        });
    }

    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void loop();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace pos
