#include "application/register/setting_cubit.h"

#include <utility>

#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {

std::string SettingState::describe() const {
    return std::string("SettingState.") + (variant == Variant::initials ? "initials" : "reloadUsbDevice") +
           "(selectedDevice: " + selectedDevice.describe() + ")";
}

SettingCubit::SettingCubit(std::shared_ptr<RegisterSetupService> setup, BackgroundCalls calls)
    : StateHolder(SettingState{}), setup_(std::move(setup)), calls_(std::move(calls)) {}

void SettingCubit::selectDevice(const PeripheralDto& device) {
    emit(SettingState{state().variant, state().selectedDevice.with(device)});
}

void SettingCubit::unSelectDevice(const PeripheralDto& device) {
    emit(SettingState{state().variant, state().selectedDevice.without(device)});
}

void SettingCubit::reloadUsbDevices() {
    emit(SettingState{SettingState::Variant::reloadUsbDevice, {}});
    emit(SettingState{SettingState::Variant::initials, {}});
}

void SettingCubit::saveSelectedDevices(Saved saved, SaveFailed failed) {
    if (saving_) {
        debugLog()->info("saveSelectedDevices: a save runs, the press is ignored");
        return;
    }
    saving_ = true;
    operations_.enqueue(
        "saveSelectedDevices",
        [this, saved = std::move(saved)](const OperationQueue::Handle& op) {
            calls_.run([setup = setup_, devices = state().selectedDevice.devices()] { setup->saveDevices(devices); },
                       op.finish([this, saved] {
                           saving_ = false;
                           if (saved) saved();
                       }),
                       op.failure());
        },
        [this, failed = std::move(failed)](std::exception_ptr error) {
            debugLog()->error("saveSelectedDevices: {}", describeFailure(error));
            saving_ = false;
            if (failed) failed(S::current().err_com_007());
        });
}

}  // namespace pos
