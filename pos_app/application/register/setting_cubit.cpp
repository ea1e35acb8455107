/*
 * Holds the ticked devices and the progress of their save in one state; each change copies that
 * state, alters the copy and emits it. A save is published as saving at the press, then queued,
 * and its database work runs through the background calls. Its end is published as saved or failed
 * through the same publishSave.
 */
#include "application/register/setting_cubit.h"

#include <utility>

#include "domain/core/failure_kind.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {

namespace {
constexpr const char* kDeviceSave = "device_save";
}  // namespace

std::string SettingState::describe() const {
    return std::string("SettingState.") + (variant == Variant::initials ? "initials" : "reloadUsbDevice") +
           "(selectedDevice: " + selectedDevice.describe() + ")";
}

// Without a given store of unsettled writes it makes its own, so the save can use the pointer
// unchecked.
SettingCubit::SettingCubit(std::shared_ptr<RegisterSetupService> setup, BackgroundCalls calls,
                           std::shared_ptr<UnsettledWrites> unsettled)
    : StateHolder(SettingState{}),
      setup_(std::move(setup)),
      unsettled_(unsettled ? std::move(unsettled) : std::make_shared<UnsettledWrites>()),
      calls_(std::move(calls)) {}

void SettingCubit::selectDevice(const PeripheralDto& device) {
    SettingState next = state();
    next.selectedDevice = next.selectedDevice.with(device);
    emit(std::move(next));
}

void SettingCubit::unSelectDevice(const PeripheralDto& device) {
    SettingState next = state();
    next.selectedDevice = next.selectedDevice.without(device);
    emit(std::move(next));
}

void SettingCubit::reloadUsbDevices() {
    SettingState next = state();
    next.selectedDevice = {};
    next.variant = SettingState::Variant::reloadUsbDevice;
    // Emitted twice: listeners see reloadUsbDevice for a moment and then initials, so the next
    // reload is a change of variant again. The first emit copies `next` because it is still
    // needed.
    emit(next);
    next.variant = SettingState::Variant::initials;
    emit(std::move(next));
}

void SettingCubit::saveSelectedDevices() {
    if (saving()) {
        debugLog()->info("saveSelectedDevices: a save runs, the press is ignored");
        return;
    }
    // Taken at the press: a second press finds it.
    publishSave(SettingState::Save::saving, {});
    operations_.enqueue(
        "saveSelectedDevices",
        [this](const OperationQueue::Handle& op) {
            // The background work gets its own copies of the pointers and of the devices ticked
            // when the operation starts; it does not touch the cubit's state. The state changes
            // again only in the finish and failure handlers.
            calls_.run(
                [setup = setup_, unsettled = unsettled_, devices = state().selectedDevice.devices()] {
                    // Its content is its key: a later save of other devices replaces the kept one.
                    unsettled->sendKept(
                        {kDeviceSave, kDeviceSave, Json{{"links", RegisterSetupService::linkKeysOf(devices)}}},
                        [&] { setup->saveDevices(devices); });
                },
                op.finish([this] { publishSave(SettingState::Save::saved, {}); }), op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("saveSelectedDevices: {}", describeFailure(error));
            // An unknown outcome has its own message, since the devices may have been stored after
            // all.
            publishSave(SettingState::Save::failed, isFailureOf<WriteOutcomeUnknownException>(error)
                                                        ? S::current().err_com_outcome_unknown()
                                                        : S::current().err_com_007());
        });
}

void SettingCubit::publishSave(SettingState::Save save, std::string failure) {
    SettingState next = state();
    next.save = save;
    // Empty text means no failure and clears the message of an earlier save, so a new press starts
    // without it.
    next.outcome = failure.empty() ? next.outcome.cleared() : next.outcome.next(std::move(failure));
    emit(std::move(next));
}

}  // namespace pos
