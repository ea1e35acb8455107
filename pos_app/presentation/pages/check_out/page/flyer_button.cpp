/*
 * Opens the flyer dialog from the checkout and passes the chosen flyers to its own
 * FlyerButtonCubit once the focus is back in the scan area.
 */
#include "presentation/pages/check_out/page/flyer_button.h"

#include <QWidget>

#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "presentation/pages/check_out/flyer/flyer_dialog.h"

namespace pos::action_group {

FlyerButton::FlyerButton(const CheckOutScope& scope, QWidget* anchor)
    : QObject(anchor), scope_(scope), anchor_(anchor) {}

FlyerButton::~FlyerButton() {
    anchor_ = nullptr;  // the page is going: nothing to give the focus back to
    // Ended here, while cubit_ still exists, because the dialog's callback holds a bare this.
    if (dialog_ && !dialog_->hasEnded()) dialog_->finish(std::nullopt);
}

// A dialog that has ended but is not yet deleted counts as closed, so press() can open the next
// one.
FlyerDialog* FlyerButton::dialog() const { return dialog_ && !dialog_->hasEnded() ? dialog_.data() : nullptr; }

void FlyerButton::press() {
    if (!anchor_ || dialog()) return;
    dialog_ = FlyerDialog::open(anchor_, scope_, [this](std::optional<std::vector<Flyer>> chosen) {
        focusScanArea();
        if (chosen) cubit_.handleFlyers(*chosen);
    });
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
