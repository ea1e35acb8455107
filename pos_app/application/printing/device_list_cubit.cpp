/*
 * Runs device detections through an operation queue and publishes detecting, then the list or a
 * failure. Each detect() takes a new number in `asked_`, and a result is published only while its
 * number is still the latest. `running_` and `runningDetection_` name the operation now waiting
 * for the devices, which lets the time limit or a newer detect() end it early through
 * endRunning().
 */
#include "application/printing/device_list_cubit.h"

#include <utility>

#include "application/failure_message.h"
#include "domain/core/failure_kind.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "platform/time_limit.h"

namespace pos {

bool DeviceListState::operator==(const DeviceListState& other) const {
    if (phase != other.phase || detection != other.detection || failure != other.failure ||
        devices.size() != other.devices.size()) {
        return false;
    }
    // The sizes are equal by now, so one index serves both lists. Devices are compared by their
    // JSON form, so a difference that toJson leaves out does not count as a change.
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (toJson(devices[i]) != toJson(other.devices[i])) return false;
    }
    return true;
}

DeviceListCubit::DeviceListCubit(std::shared_ptr<PeripheralService> peripherals, BackgroundCalls deviceCalls,
                                 Delay delay)
    : StateHolder(DeviceListState{}),
      peripherals_(std::move(peripherals)),
      deviceCalls_(std::move(deviceCalls)),
      delay_(std::move(delay)) {}

void DeviceListCubit::detect() {
    const int detection = ++asked_;
    // The device worker answers in order: the one running is let go so that
    // this one starts now and its time limit counts from now.
    endRunning(nullptr);
    DeviceListState next;
    next.detection = detection;
    emit(std::move(next));
    operations_.enqueue(
        "detectPeripherals",
        [this, detection](const Handle& op) {
            // A newer detect() came while this one was queued, so it ends without calling the
            // devices or starting a timer.
            if (detection != asked_) return op.done();
            running_ = op;
            runningDetection_ = detection;
            // The timer is not cancelled when an answer comes, so it checks on firing that its own
            // detection still runs. If detection 1 was answered and 2 is running when the timer of
            // 1 fires, 2 != 1 and nothing happens.
            delay_(kDetectionLimit, [this, detection] {
                if (!running_ || runningDetection_ != detection) return;
                debugLog()->error("detectPeripherals: no answer within {} ms", kDetectionLimit.count());
                endRunning(std::make_exception_ptr(TimeLimitExceeded("the devices did not answer in time")));
            });
            deviceCalls_.run([peripherals = peripherals_] { return peripherals->detectPeripherals(); },
                             op.finish([this, detection](std::vector<PeripheralDto> devices) {
                                 running_.reset();
                                 listed(detection, std::move(devices));
                             }),
                             op.failure());
        },
        [this, detection](std::exception_ptr error) {
            // The failure may belong to an older detection; clearing `running_` then would leave
            // the newer one out of reach of its time limit.
            if (runningDetection_ == detection) running_.reset();
            failed(detection, error);
        });
}

void DeviceListCubit::endRunning(const std::exception_ptr& error) {
    if (!running_) return;
    // The handle is copied and `running_` cleared before the operation ends, so anything that
    // ending sets off finds nothing running, and a handle stored by a next operation is not wiped
    // afterwards.
    const Handle running = *running_;
    running_.reset();
    if (error) {
        running.fail(error);
    } else {
        running.done();
    }
}

void DeviceListCubit::listed(int detection, std::vector<PeripheralDto> devices) {
    if (detection != asked_) return;
    debugLog()->info("devices: {} listed", devices.size());
    DeviceListState next;
    next.phase = DeviceListState::Phase::listed;
    next.devices = std::move(devices);
    next.detection = detection;
    emit(std::move(next));
}

namespace {

// The devices or the print server did not answer in time (or still have not
// answered an earlier call): the cashier is told so, not just that it failed.
bool notAnswering(const std::exception_ptr& error) {
    // A print server error counts only when its kind is timeout; its other kinds get the general
    // choice of message.
    bool timedOut = false;
    onFailureOf<PrintServerError>(
        error, [&](const PrintServerError& e) { timedOut = e.kind() == PrintServerError::Kind::timeout; });
    return timedOut || isFailureOf<TimeLimitExceeded>(error) || isFailureOf<UsbHidNotAnswering>(error);
}

}  // namespace

void DeviceListCubit::failed(int detection, const std::exception_ptr& error) {
    debugLog()->error("detectPeripherals: {}", describeFailure(error));
    // The check follows the log line, so a superseded detection's failure is logged but does not
    // replace the newer one's state.
    if (detection != asked_) return;
    DeviceListState next;
    next.phase = DeviceListState::Phase::failed;
    next.detection = detection;
    next.failure = notAnswering(error) ? S::current().devices_not_answering() : failureMessage(error);
    emit(std::move(next));
}

}  // namespace pos
