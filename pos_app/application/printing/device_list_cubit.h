#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/printing/peripheral_service.h"
#include "domain/dtos/peripheral_dto.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The devices attached to the register, as the setup and settings forms list them.
struct DeviceListState {
    enum class Phase { detecting, failed, listed };

    Phase phase = Phase::detecting;
    // The devices the detection found, once listed.
    std::vector<PeripheralDto> devices;
    // Each detection asked for has its own number, so a form tells a new
    // list (whose ticks start empty) from the one it shows.
    int detection = 0;
    // How the last detection ended: the catalog message of one that failed
    // or did not answer in time. Cleared while the next one detects.
    Outcome outcome;

    bool operator==(const DeviceListState& other) const;
};

// Detects the attached devices on the device worker, one detection at a
// time. A detection that has not answered within kDetectionLimit fails; a
// new one asked for meanwhile lets the one running go. Either way a late
// answer is dropped.
class DeviceListCubit : public StateHolder<DeviceListState> {
public:
    // Runs `then` on the UI loop once `wait` has passed (the form's timer).
    using Delay = std::function<void(std::chrono::milliseconds wait, std::function<void()> then)>;

    static constexpr std::chrono::milliseconds kDetectionLimit{60'000};

    // `deviceCalls` reach the devices (the print worker).
    DeviceListCubit(std::shared_ptr<PeripheralService> peripherals, BackgroundCalls deviceCalls, Delay delay);

    // Detecting at once, with no devices; then the list or the failure.
    void detect();

private:
    using Handle = OperationQueue::Handle;

    void listed(int detection, std::vector<PeripheralDto> devices);
    void failed(int detection, const std::exception_ptr& error);
    // Ends the running detection with `error` (none: let go without a result).
    void endRunning(const std::exception_ptr& error);

    std::shared_ptr<PeripheralService> peripherals_;
    BackgroundCalls deviceCalls_;
    Delay delay_;
    int asked_ = 0;
    // The detection that waits for the devices, and its number.
    std::optional<Handle> running_;
    int runningDetection_ = 0;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
