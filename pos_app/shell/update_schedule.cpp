/*
 * Posts checks to the worker from a timer on this object's thread.
 */
#include "shell/update_schedule.h"

#include <chrono>

namespace pos {

UpdateSchedule::UpdateSchedule(std::shared_ptr<const UpdateChecker> checker, std::shared_ptr<SerialWorker> worker,
                               QObject* parent)
    : QObject(parent), checker_(std::move(checker)), worker_(std::move(worker)) {
    timer_.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(UpdateChecker::kInterval));
    connect(&timer_, &QTimer::timeout, this, &UpdateSchedule::checkNow);
}

void UpdateSchedule::start() {
    // The timer first fires after a whole interval, so the first check is posted by hand.
    checkNow();
    timer_.start();
}

void UpdateSchedule::checkNow() {
    // The job shares ownership of the checker, not of this object.
    worker_->post([checker = checker_] { checker->check(); });
}

}  // namespace pos
