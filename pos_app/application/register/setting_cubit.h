#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/register/device_selection.h"
#include "application/register/register_setup_service.h"
#include "application/unsettled_writes.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

struct SettingState {
    enum class Variant { initials, reloadUsbDevice };

    // How far the last save has come.
    enum class Save { none, saving, saved, failed };

    Variant variant = Variant::initials;
    DeviceSelection selectedDevice;
    Save save = Save::none;
    // How the last save ended: one that stored nothing holds its catalog message.
    Outcome outcome{};

    // "SettingState.initials(selectedDevice: {...})".
    std::string describe() const;
    bool operator==(const SettingState& other) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SettingState& state) { return out << state.describe(); }

// The peripheral settings page: every visit starts with nothing ticked; the
// save replaces the register's device links at once or not at all.
class SettingCubit : public StateHolder<SettingState> {
public:
    // `unsettled`: the register's writes of unknown outcome; none keeps them for this holder alone.
    SettingCubit(std::shared_ptr<RegisterSetupService> setup, BackgroundCalls calls,
                 std::shared_ptr<UnsettledWrites> unsettled = nullptr);

    void selectDevice(const PeripheralDto& device);
    void unSelectDevice(const PeripheralDto& device);
    void reloadUsbDevices();
    // Ignored while a save runs. `save` is saving from the press on, then
    // saved, or failed with `outcome` holding the catalog message of a save that
    // stored nothing; the selection stays.
    void saveSelectedDevices();

    bool saving() const { return state().save == SettingState::Save::saving; }

private:
    void publishSave(SettingState::Save save, std::string failure);

    std::shared_ptr<RegisterSetupService> setup_;
    std::shared_ptr<UnsettledWrites> unsettled_;
    BackgroundCalls calls_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
