/*
 * Runs posted jobs in order on one thread, logging and dropping a job that throws. post adds to
 * the queue under mutex_ and wakes loop. Destruction sets stopping_, after which post throws, and
 * then waits until loop has run every job still queued.
 */
#include "platform/store_worker.h"

#include <stdexcept>

#include "platform/debug_log.h"

namespace pos {

StoreWorker::StoreWorker() : thread_([this] { loop(); }) {}

StoreWorker::~StoreWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void StoreWorker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) throw std::logic_error("store worker is stopping");
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void StoreWorker::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tests the queue, not stopping_: with three jobs left at destruction, all three run
            // before the thread returns.
            if (jobs_.empty()) return;  // stopping and drained
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            debugLog()->error("store worker: job failed and was dropped: {}", e.what());
        } catch (...) {
            debugLog()->error("store worker: job failed with an unknown error and was dropped");
        }
    }
}

}  // namespace pos
