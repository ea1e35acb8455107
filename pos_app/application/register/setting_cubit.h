#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "application/background_calls.h"
#include "application/register/device_selection.h"
#include "application/register/register_setup_service.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

struct SettingState {
    enum class Variant { initials, reloadUsbDevice };

    Variant variant = Variant::initials;
    DeviceSelection selectedDevice;

    // "SettingState.initials(selectedDevice: {...})".
    std::string describe() const;
    bool operator==(const SettingState& other) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SettingState& state) { return out << state.describe(); }

// The peripheral settings page: every visit starts with nothing ticked; the
// save replaces the register's device links at once or not at all.
class SettingCubit : public StateHolder<SettingState> {
public:
    using Saved = std::function<void()>;
    using SaveFailed = std::function<void(const std::string& message)>;

    SettingCubit(std::shared_ptr<RegisterSetupService> setup, BackgroundCalls calls);

    void selectDevice(const PeripheralDto& device);
    void unSelectDevice(const PeripheralDto& device);
    void reloadUsbDevices();
    // Ignored while a save runs. The state does not change; `failed` hears
    // the catalog message of a save that stored nothing.
    void saveSelectedDevices(Saved saved, SaveFailed failed);

    bool saving() const { return saving_; }

private:
    std::shared_ptr<RegisterSetupService> setup_;
    BackgroundCalls calls_;
    bool saving_ = false;
    OperationQueue operations_;
};

}  // namespace pos
