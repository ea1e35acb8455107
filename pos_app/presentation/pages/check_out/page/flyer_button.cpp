#include "presentation/pages/check_out/page/flyer_button.h"

#include <QWidget>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "platform/debug_log.h"
#include "presentation/pages/check_out/flyer/flyer_dialog.h"
#include "presentation/pages/check_out/page/alert_dialog_widget.h"

namespace pos::action_group {

FlyerButton::FlyerButton(CheckOutCubit& checkOut, const AppScope& scope, QWidget* anchor)
    : QObject(anchor), scope_(scope), anchor_(anchor) {
    cubit_ = std::make_unique<FlyerButtonCubit>(scope.flyerProducts, checkOut, scope.callsFor(this));
    listening_ = cubit_->listen([this](const FlyerButtonState& state) { render(state); });
}

FlyerButton::~FlyerButton() {
    listening_.cancel();
    anchor_ = nullptr;  // the page is going: nothing to give the focus back to
    if (dialog_ && !dialog_->hasEnded()) dialog_->finish(std::nullopt);
    if (failure_ && !failure_->hasEnded()) failure_->finish(std::nullopt);
}

FlyerDialog* FlyerButton::dialog() const { return dialog_ && !dialog_->hasEnded() ? dialog_.data() : nullptr; }
AlertDialogWidget* FlyerButton::failureDialog() const {
    return failure_ && !failure_->hasEnded() ? failure_.data() : nullptr;
}

void FlyerButton::press() {
    if (!anchor_ || dialog()) return;
    dialog_ = FlyerDialog::open(anchor_, scope_, [this](std::optional<std::vector<Flyer>> chosen) {
        focusScanArea();
        if (chosen) cubit_->handleFlyers(*chosen);
    });
}

void FlyerButton::render(const FlyerButtonState& state) {
    if (!state.failure || !anchor_) return;
    if (failure_ && !failure_->hasEnded()) failure_->finish(std::nullopt);
    failure_ = new AlertDialogWidget(anchor_, QString::fromStdString(flyerFailureMessage(state.failure)));
    failure_->openWith([this](ModalDialog::Result) { focusScanArea(); });
}

void FlyerButton::focusScanArea() const {
    for (QWidget* up = anchor_; up; up = up->parentWidget()) {
        if (auto* scanArea = qobject_cast<ScanAreaWidget*>(up)) {
            scanArea->requestFocus();
            return;
        }
    }
}

}  // namespace pos::action_group
