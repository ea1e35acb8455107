/*
 * Builds the register setup form and runs it from one cubit. Picking a store, ticking a device and
 * pressing a button call the cubit, and each state it reports comes back through render, which
 * refreshes the number field, the loading dialog and the buttons. The last state is kept in
 * shown_, so that render can tell a change from a repeat: a re-scan and the end of a save are
 * acted on once. A stored save ends setup mode after a short wait, while goBack leaves without
 * storing.
 */
#include "presentation/pages/config_store_info/config_store_info_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/app_dialog_loading.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/require_widget.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/config_store_info/list_devices.h"
#include "presentation/pages/settings/settings_scope.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// The returned function holds its own copy of `stores`, so it does not refer to `scope`, which may
// be gone by the time a page is read.
StorePages storePagesOf(const SettingsScope& scope) {
    return [stores = scope.stores](const std::string& term, int page) { return stores->getPage(term, page); };
}

}  // namespace

GroupButton::GroupButton(std::function<void()> onReScan, std::function<void()> onConfirm,
                         std::function<void()> onReturn, QWidget* parent)
    : ReScanConfirmButtons(std::move(onReScan), std::move(onConfirm), parent) {
    // The button is made only for a given callback, so return_ stays null without one and render
    // has to check it.
    if (onReturn) {
        CustomButtonParams back;
        back.label = text(S::current().openingProcess_return());
        back.iconAsset = QString::fromLatin1(AppAssets::icBack);
        back.iconAlignment = IconAlignment::start;
        back.iconWidth = back.iconHeight = 24;
        back.backgroundColor = ThemeColors::colors(AppTheme::current()).button;
        back.foregroundColor = QColor(Qt::black);
        back.onPressed = std::move(onReturn);
        return_ = new CustomButton(std::move(back));
        addLeading(return_);
    }
    // The page reports its first state only later, so a default state gives the buttons their look
    // until then.
    render(ConfigStoreInfoState{});
}

// An absent number and an empty one both count as missing: with a store and one device chosen but
// posNo "", the result is still true. The test for an absent posNo comes before the one that reads
// it.
bool GroupButton::isDisable(const ConfigStoreInfoState& state) {
    return state.selectedDevices.empty() || !state.store || !state.posNo || state.posNo->empty();
}

void GroupButton::render(const ConfigStoreInfoState& state) {
    const bool enabled = !isDisable(state);
    showConfirm(enabled, enabled ? QColor(Qt::white) : QColor(Qt::black));
    if (return_) {
        // During a save and after it, the button keeps its place but cannot be pressed; it is
        // hidden only where there was no setup before. goBack checks the same conditions again.
        return_->setVisible(state.configuredBefore);
        return_->setEnabled(state.variant != ConfigStoreInfoState::Variant::loading && !state.saved);
    }
}

ConfigStoreInfoPage::ConfigStoreInfoPage(const SettingsScope& scope, QWidget* parent)
    : ConfigStoreInfoPage(scope, storePagesOf(scope), parent) {}

ConfigStoreInfoPage::ConfigStoreInfoPage(const SettingsScope& scope, StorePages pages, QWidget* parent)
    : QWidget(parent), navigation_(scope.navigation) {
    // Made before the widgets, because the callbacks given to them below call it.
    cubit_ = std::make_unique<ConfigStoreInfoCubit>(
        ConfigStoreInfoCubit::Services{scope.appBarServices.registers, scope.setup, scope.unsettled},
        scope.callsFor(this));
    const S& s = S::current();
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(AppColors::primary));
    setPalette(palette);

    // The store is set first: getNextPosNo takes no store of its own, so the number asked for
    // depends on the one just selected.
    store_ = new ListStoreTextField(std::move(pages), scope.callsFor(this), [this](const StoreDto& store) {
        cubit_->selectStore(store);
        cubit_->getNextPosNo();
    });

    auto* posNoLabel =
        new StyledLabel(text(s.openingProcess_pos_no()), FontWeights::bold(styles.titleLarge.withSize(26)));
    posNoLabel->setMinimumWidth(kSetupLabelWidth);
    posNo_ = new QLineEdit;
    // The user never types the number; render fills it in from the state.
    posNo_->setEnabled(false);
    posNo_->setReadOnly(true);
    posNo_->setFixedHeight(56);
    posNo_->setFont(styles.bodyMedium.withSize(22).font());
    posNo_->setStyleSheet(
        QStringLiteral("QLineEdit { background: #F7F7F9; border: 1px solid #C4C4C4; color: black;"
                       " padding: 0 16px; }"));
    auto* posNoRow = new QHBoxLayout;
    posNoRow->setSpacing(0);
    posNoRow->addWidget(posNoLabel);
    posNoRow->addSpacing(8);
    posNoRow->addWidget(new RequireWidget, 0, Qt::AlignVCenter);
    posNoRow->addSpacing(100);
    posNoRow->addWidget(posNo_, 1);

    // The list starts its first detection in its own constructor, so the page does not ask for
    // one.
    devices_ =
        new SetupListDevices(scope.peripherals, scope.deviceCallsFor(this),
                             ListDevices::Reports{[this](const PeripheralDto& d) { cubit_->selectDevice(d); },
                                                  [this](const PeripheralDto& d) { cubit_->unSelectDevice(d); }});
    // A re-scan goes through the cubit and not straight to devices_: the state it reports makes
    // render call rescan, so the cubit and the list change together.
    buttons_ = new GroupButton([this] { cubit_->reloadUsbDevices(); }, [this] { confirm(); }, [this] { goBack(); });

    auto* title = TitleWidgets::titleBand(text(s.config_store_info_title()));

    auto* panel = new QWidget;
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto* content = new QVBoxLayout(panel);
    content->setContentsMargins(70, 24, 70, 32);
    content->setSpacing(0);
    content->addStretch(1);
    content->addWidget(title);
    content->addStretch(1);
    content->addWidget(store_);
    content->addSpacing(32);
    content->addLayout(posNoRow);
    content->addSpacing(32);
    // The device list has six parts of the spare height against one above the title and one below
    // it, so it gets about three quarters of what is left over.
    content->addWidget(devices_, 6);
    content->addSpacing(32);
    content->addWidget(buttons_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 40, 48, 40);
    layout->addWidget(panel);

    // Set before listening, so that the first report has a state to be compared with. Listening
    // starts only now because render uses the number field, the list and the buttons.
    shown_ = cubit_->state();
    subscription_ = cubit_->listen([this](const ConfigStoreInfoState& state) {
        // Copied before shown_ is overwritten; otherwise render would compare the new state with
        // itself and miss every turn.
        const ConfigStoreInfoState previous = shown_;
        shown_ = state;
        render(previous, state);
    });
    // Asked for after listening has begun, so that its answer reaches render and "Return" can
    // appear.
    cubit_->readConfiguredBefore();
    debugLog()->info("register setup: open");
}

// Reports stop first, so that none reaches render while the page is torn down. The loading dialog
// is then hidden in case the page goes in the middle of a save.
ConfigStoreInfoPage::~ConfigStoreInfoPage() {
    subscription_.cancel();
    AppDialogLoading::hide(this);
}

void ConfigStoreInfoPage::render(const ConfigStoreInfoState& previous, const ConfigStoreInfoState& state) {
    using Variant = ConfigStoreInfoState::Variant;
    // A state without a number clears the field, so an earlier number does not stay on show.
    posNo_->setText(QString::fromStdString(state.posNo.value_or("")));
    if (state.variant == Variant::loading) {
        AppDialogLoading::show(this);
    } else {
        AppDialogLoading::hide(this);
    }
    // Only the turn into a re-scan lists the devices again.
    if (state.variant == Variant::reloadUsbDevices && previous.variant != Variant::reloadUsbDevices) {
        // rescan leads to the rows and ticks being dropped, so calling it for every report with
        // this variant would lose ticks already made.
        devices_->rescan();
    }
    buttons_->render(state);
    // A save's end is the one turn out of loading: each is acted on once.
    if (previous.variant != Variant::loading || state.variant == Variant::loading) return;
    // After a failure the form is left as it was: the message opens over it and Confirm can be
    // pressed again. An end that is neither stored nor failed shows nothing.
    if (state.saved) {
        leave();
    } else if (state.outcome.failed()) {
        (new BaseDialog(this, text(state.outcome.failure), 100))->openWith();
    }
}

// isDisable does not look at `saved`, so Confirm can still be pressed during the wait before setup
// mode ends. This check keeps such a press from starting a second save.
void ConfigStoreInfoPage::confirm() {
    if (cubit_->state().saved) {
        debugLog()->info("register setup: already stored, the press is ignored");
        return;
    }
    cubit_->saveSelectedDevicesAndStore();
}

// The cubit is asked at the moment of the press, so the rule holds even if the button has not been
// redrawn yet.
void ConfigStoreInfoPage::goBack() {
    if (cubit_->saving() || cubit_->state().saved || !cubit_->state().configuredBefore) return;
    debugLog()->info("register setup: left without saving");
    if (navigation_) navigation_->show(AuthNavigationState::unAuthorized);
}

void ConfigStoreInfoPage::leave() {
    // Taken now, while the page is still in its window, and guarded because the window may close
    // during the wait. The timer is tied to the page, so if the page is destroyed first, neither
    // step below runs.
    QPointer<QWidget> window = this->window();
    // The page goes with setup mode; the notice stays on the window.
    QTimer::singleShot(kAfterSaveMs, this, [this, window] {
        // The page may go with this call, so the code after it uses only the captured window.
        if (navigation_) navigation_->finishSetup();
        if (!window) return;
        // Both of its buttons only close it.
        auto self = std::make_shared<QPointer<ConfirmDialog>>();
        // The callback has to be in the params before the dialog exists, so it reaches the dialog
        // through a shared holder that is filled in after construction. The pointer inside reads
        // null once the dialog is gone.
        ConfirmDialog::Params params;
        params.message = text(S::current().inf_pos_001());
        params.onConfirm = [self] {
            if (*self) (*self)->finish(std::nullopt);
        };
        auto* notice = new ConfirmDialog(window, std::move(params));
        *self = notice;
        notice->openWith();
    });
}

}  // namespace pos
