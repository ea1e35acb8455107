#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QWidget>

#include "application/register/setting_cubit.h"
#include "platform/subscription.h"
#include "presentation/pages/config_store_info/list_devices.h"
#include "presentation/pages/config_store_info/re_scan_confirm_buttons.h"
#include "utils/notification/overlay_support.h"

namespace pos {

class CustomButton;
struct SettingsScope;

// The settings form of the device list: titles in the default text style.
class SettingStoreListDevices : public ListDevices {
    Q_OBJECT
public:
    SettingStoreListDevices(std::shared_ptr<PeripheralService> peripherals, BackgroundCalls deviceCalls,
                            Reports reports, QWidget* parent = nullptr);
};

// "Return", "Re-Scan" and "Confirmation" of the peripheral settings, 64
// pixels apart. "Return" leaves the page storing nothing: the way out when
// no device is listed or none is to change.
class SettingGroupButton : public ReScanConfirmButtons {
    Q_OBJECT
public:
    SettingGroupButton(std::function<void()> onReturn, std::function<void()> onReScan, std::function<void()> onConfirm,
                       QWidget* parent = nullptr);

    CustomButton* returnButton() const { return return_; }
    void render(const SettingState& state);

private:
    CustomButton* return_;
};

// The register's devices chosen again after setup, from the main menu's
// settings option. Every visit starts with nothing ticked; a save replaces
// the register's links and returns to the main menu.
class CheckPeripheralsPage : public QWidget {
    Q_OBJECT
public:
    explicit CheckPeripheralsPage(const SettingsScope& scope, QWidget* parent = nullptr);
    ~CheckPeripheralsPage() override;

    SettingCubit& cubit() { return *cubit_; }
    SettingStoreListDevices* devices() const { return devices_; }
    SettingGroupButton* buttons() const { return buttons_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void render(const SettingState& previous, const SettingState& state);
    void confirm();
    // A save ended: back to the menu when stored, else its message.
    void saveEnded(const SettingState& state);
    void leave();

    std::unique_ptr<SettingCubit> cubit_;
    SettingStoreListDevices* devices_;
    SettingGroupButton* buttons_;
    SettingState shown_;
    // The loading overlay of a save under way.
    std::optional<OverlaySupport> loading_;
    Subscription subscription_;
};

}  // namespace pos
