/*
 * Builds the page where the register's devices are picked again and keeps it in step with its
 * cubit. Ticks in the device list go to the cubit, and the buttons ask for a rescan, a save or the
 * way out. The cubit's states come back through render, which compares each with the one shown
 * before: rescans and ended saves are acted on when the state changes, not while it lasts. A save
 * is framed by a loading overlay that confirm puts up and saveEnded takes down.
 */
#include "presentation/pages/settings/check_peripherals_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "presentation/navigator/navigator.h"
#include "presentation/pages/settings/settings_scope.h"
#include "presentation/pages/store_operation/opening_process_app_bar.h"
#include "utils/notification/overlay_support.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// The panel: white, framed by a 50-pixel band of the primary colour.
class FramedPanel : public QWidget {
public:
    FramedPanel() {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
        setObjectName(QStringLiteral("settingsPanel"));
        setAttribute(Qt::WA_StyledBackground);
        // The rule names this object, so the border stays off the widgets inside the panel, which
        // a rule without a selector would reach too.
        setStyleSheet(QStringLiteral("#settingsPanel { background: white; border: 50px solid #4FAAAF; }"));
    }
};

}  // namespace

SettingStoreListDevices::SettingStoreListDevices(std::shared_ptr<PeripheralService> peripherals,
                                                 BackgroundCalls deviceCalls, Reports reports, QWidget* parent)
    : ListDevices(std::move(peripherals), std::move(deviceCalls), std::move(reports), parent) {
    bodyWidget();
}

SettingGroupButton::SettingGroupButton(std::function<void()> onReturn, std::function<void()> onReScan,
                                       std::function<void()> onConfirm, QWidget* parent)
    : ReScanConfirmButtons(std::move(onReScan), std::move(onConfirm), parent) {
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
    // The page stores the cubit's first state without rendering it, so the row sets up its own
    // confirm button here from a default state.
    render(SettingState{});
}

// One selected device is enough to pass true; with none the confirm button is switched off again.
void SettingGroupButton::render(const SettingState& state) { showConfirm(!state.selectedDevice.empty(), Qt::black); }

CheckPeripheralsPage::CheckPeripheralsPage(const SettingsScope& scope, QWidget* parent) : QWidget(parent) {
    // Made before the list and the buttons, whose callbacks use it.
    cubit_ = std::make_unique<SettingCubit>(scope.setup, scope.callsFor(this), scope.unsettled);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    // The list runs its device calls on the device worker, while the cubit's own calls go to the
    // store worker.
    devices_ = new SettingStoreListDevices(
        scope.peripherals, scope.deviceCallsFor(this),
        ListDevices::Reports{[this](const PeripheralDto& d) { cubit_->selectDevice(d); },
                             [this](const PeripheralDto& d) { cubit_->unSelectDevice(d); }});
    // A re-scan does not touch the list from here: it asks the cubit, and render starts the scan
    // when the state comes back.
    buttons_ =
        new SettingGroupButton([this] { leave(); }, [this] { cubit_->reloadUsbDevices(); }, [this] { confirm(); });

    auto* panel = new FramedPanel;
    auto* content = new QVBoxLayout(panel);
    // The first 50 is the width of the panel's border, the rest is room inside it: 90 pixels at
    // the sides, 74 above and below.
    content->setContentsMargins(50 + 40, 50 + 24, 50 + 40, 50 + 24);
    content->setSpacing(0);
    content->addStretch();
    content->addWidget(TitleWidgets::titleBand(text(S::current().settings_peripherals_title())));
    content->addSpacing(64);
    // Its stretch of 1 beats the zero stretch above the title, so spare height goes to the list.
    content->addWidget(devices_, 1);
    content->addSpacing(32);
    content->addWidget(buttons_);

    // 90 % of the width and 80 % of the height, centred.
    auto* rows = new QVBoxLayout;
    rows->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addStretch(1);
    // Stretches of 1, 18 and 1 give the panel 18/20 of the width; 1, 8 and 1 in the rows give it
    // 8/10 of the height.
    columns->addWidget(panel, 18);
    columns->addStretch(1);
    rows->addLayout(columns, 8);
    rows->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new OpeningProcessAppBar(scope.appBarServices, scope.worker, scope.clock, nullptr, true));
    layout->addLayout(rows, 1);

    // Escape reaches the page from wherever the focus is on it.
    setFocusPolicy(Qt::StrongFocus);

    // The first state to arrive needs an earlier one to be compared with.
    shown_ = cubit_->state();
    subscription_ = cubit_->listen([this](const SettingState& state) {
        const SettingState previous = shown_;
        // Moved on before render runs, so a state emitted from within render is compared with this
        // one.
        shown_ = state;
        render(previous, state);
    });
}

CheckPeripheralsPage::~CheckPeripheralsPage() { subscription_.cancel(); }

void CheckPeripheralsPage::render(const SettingState& previous, const SettingState& state) {
    using Variant = SettingState::Variant;
    // Only entering the variant starts a scan; a following state that still carries it does not
    // start another.
    if (state.variant == Variant::reloadUsbDevice && previous.variant != Variant::reloadUsbDevice) devices_->rescan();
    buttons_->render(state);
    // Stays last, because a stored save pops the page.
    if (previous.save == SettingState::Save::saving && state.save != SettingState::Save::saving) saveEnded(state);
}

void CheckPeripheralsPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CheckPeripheralsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The focus is taken only when no widget inside the page has it, so a focused child keeps it.
    // With no focus widget at all the test also fails and the page takes it.
    if (!isAncestorOf(QApplication::focusWidget())) setFocus();
}

void CheckPeripheralsPage::leave() {
    // A save under way ends the page itself.
    if (cubit_->saving()) return;
    if (Navigator* navigator = Navigator::of(this)) navigator->pop();
}

void CheckPeripheralsPage::confirm() {
    if (cubit_->saving()) return;
    // The overlay is up before the save starts, so saveEnded finds it however soon the save ends.
    loading_ = showOverlay([] { return new LoadingIndicator; }, this);
    cubit_->saveSelectedDevices();
}

void CheckPeripheralsPage::saveEnded(const SettingState& state) {
    if (loading_) loading_->dismiss();
    loading_.reset();
    // Anything but saved counts as a failure: its message is shown and the page stays open for
    // another try.
    if (state.save != SettingState::Save::saved) {
        (new BaseDialog(this, text(state.outcome.failure), 100))->openWith();
        return;
    }
    // Popping may destroy this page, so the success dialog is hung on the window, fetched
    // beforehand and watched in case it goes too.
    QPointer<QWidget> window = this->window();
    // Back to the main menu below: no second menu is stacked on each visit.
    if (Navigator* navigator = Navigator::of(this)) navigator->pop();
    if (window) (new BaseDialog(window, text(S::current().msg_success_peripherals_device()), 100))->openWith();
}

}  // namespace pos
