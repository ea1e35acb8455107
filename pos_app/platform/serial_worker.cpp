/*
 * Runs posted jobs one at a time on a single thread, fed by a queue that mutex_ guards together
 * with stopping_. post appends a job and wakes loop, which takes from the front. stop empties the
 * queue and cancels what it held, while shutdown also joins the thread.
 */
#include "platform/serial_worker.h"

#include <stdexcept>
#include <utility>

#include "platform/debug_log.h"

namespace pos {

SerialWorker::SerialWorker(std::string name) : name_(std::move(name)), thread_([this] { loop(); }) {
    threadId_ = thread_.get_id();
}

SerialWorker::~SerialWorker() { shutdown(); }

void SerialWorker::post(std::function<void()> job, std::function<void()> onCancel) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) throw std::logic_error(name_ + " is stopping");
        jobs_.push_back(Job{std::move(job), std::move(onCancel)});
    }
    wake_.notify_one();
}

void SerialWorker::stop() {
    // The queue is moved out under the lock, so a job is either run or cancelled, not both. The
    // cancel actions then run unlocked: one that calls post gets a logic_error, logged below,
    // instead of a deadlock.
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    if (!dropped.empty()) debugLog()->warn("{}: stopping, {} queued jobs dropped unrun", name_, dropped.size());
    for (auto& job : dropped) {
        if (!job.cancel) continue;
        try {
            job.cancel();
        } catch (const std::exception& e) {
            debugLog()->error("{}: telling a dropped job's caller failed: {}", name_, e.what());
        } catch (...) {
            debugLog()->error("{}: telling a dropped job's caller failed with an unknown error", name_);
        }
    }
}

void SerialWorker::shutdown() {
    stop();
    if (thread_.joinable()) thread_.join();
}

void SerialWorker::loop() {
    for (;;) {
        // Declared inside the loop, so what a job captured is released, without the lock, before
        // the next wait.
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front().run);
            jobs_.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            debugLog()->error("{}: job failed and was dropped: {}", name_, e.what());
        } catch (...) {
            debugLog()->error("{}: job failed with an unknown error and was dropped", name_);
        }
    }
}

}  // namespace pos
