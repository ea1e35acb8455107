#pragma once

#include <memory>

#include <QWidget>

#include "application/auth/auth_navigation_cubit.h"
#include "application/register/config_store_info_cubit.h"
#include "platform/subscription.h"
#include "presentation/pages/config_store_info/list_store_text_field.h"
#include "presentation/pages/config_store_info/re_scan_confirm_buttons.h"

class QLineEdit;

namespace pos {

class CustomButton;
class SetupListDevices;
struct SettingsScope;

// The setup page's buttons: "Re-Scan" and "Confirmation", 64 pixels apart.
class GroupButton : public ReScanConfirmButtons {
    Q_OBJECT
public:
    // Without `onReturn` there is no "Return" button.
    GroupButton(std::function<void()> onReScan, std::function<void()> onConfirm,
                std::function<void()> onReturn = nullptr, QWidget* parent = nullptr);

    // Disabled without a device, a store or a register number.
    static bool isDisable(const ConfigStoreInfoState& state);
    // "Return" shows only where the register had a setup before, and not while a save runs.
    void render(const ConfigStoreInfoState& state);
    CustomButton* returnButton() const { return return_; }

private:
    CustomButton* return_ = nullptr;
};

// The register setup of setup mode: the store, the register's number in it
// and its devices. A save moves the window on to the login menu; once it is
// stored, a further press on Confirm (a double tap) stores nothing. After a
// Reset, "Return" goes to the login menu and keeps the setup the register had.
class ConfigStoreInfoPage : public QWidget {
    Q_OBJECT
public:
    // Waited for after a save before the login menu shows.
    static constexpr int kAfterSaveMs = 200;

    explicit ConfigStoreInfoPage(const SettingsScope& scope, QWidget* parent = nullptr);
    // For tests: the stores read through `pages` instead of the store list service.
    ConfigStoreInfoPage(const SettingsScope& scope, StorePages pages, QWidget* parent = nullptr);
    ~ConfigStoreInfoPage() override;

    ConfigStoreInfoCubit& cubit() { return *cubit_; }
    ListStoreTextField* storeField() const { return store_; }
    QLineEdit* posNoField() const { return posNo_; }
    SetupListDevices* devices() const { return devices_; }
    GroupButton* buttons() const { return buttons_; }

private:
    void render(const ConfigStoreInfoState& previous, const ConfigStoreInfoState& state);
    void confirm();
    void goBack();
    // The setup is stored: setup mode ends and the notice shows.
    void leave();

    std::shared_ptr<AuthNavigationCubit> navigation_;
    std::unique_ptr<ConfigStoreInfoCubit> cubit_;
    ListStoreTextField* store_;
    QLineEdit* posNo_;
    SetupListDevices* devices_;
    GroupButton* buttons_;
    ConfigStoreInfoState shown_;
    Subscription subscription_;
};

}  // namespace pos
