#include "platform/serial_worker.h"

#include <stdexcept>
#include <utility>

#include "platform/debug_log.h"

namespace pos {

SerialWorker::SerialWorker(std::string name) : name_(std::move(name)), thread_([this] { loop(); }) {}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SerialWorker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) throw std::logic_error(name_ + " is stopping");
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SerialWorker::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping and drained
            job = std::move(jobs_.front());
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
