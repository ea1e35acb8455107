/*
 * Settles what a press of the held-cart button means, from two facts in the sale: whether a cart
 * is held and whether the current one has rows. `act` runs after the button's wait, while
 * `actBeforeLeaving` cuts that wait short when the page goes. `dialog_` tracks the open question
 * or notice, so that a second one cannot open over it.
 */
#include "presentation/pages/check_out/page/reserved_button_action.h"

#include <QWidget>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/check_out/page/reserved_button_widget.h"
#include "presentation/pages/check_out/page/scan_focus.h"

namespace pos {

ReservedButtonAction::ReservedButtonAction(CheckOutCubit& checkOut, QWidget* host)
    : QObject(host), checkOut_(checkOut), host_(host) {}

void ReservedButtonAction::setButton(ReservedButtonWidget* button) { button_ = button; }

bool ReservedButtonAction::actBeforeLeaving() {
    // Stopping the wait here also keeps `act` from running later for the same press.
    if (!button_ || !button_->cancelPending()) return false;
    const CheckOutState& sale = checkOut_.state();
    if (sale.reserved || sale.cartItems.empty()) {
        debugLog()->info("reserved button: the page goes, the press is dropped");
        return false;
    }
    debugLog()->info("reserved button: the page goes, the cart is held first");
    checkOut_.saveReserved();
    return true;
}

// By example: not held with 3 rows saves the cart, held with 0 rows restores at once, not held
// with 0 rows shows the notice, and held with 3 rows asks first.
void ReservedButtonAction::act() {
    // An ended dialog may still exist as an object, so the pointer alone does not tell whether one
    // is open.
    if (!host_ || (dialog_ && !dialog_->hasEnded())) return;
    const CheckOutState& sale = checkOut_.state();
    const bool held = sale.reserved;
    const bool hasRows = !sale.cartItems.empty();
    debugLog()->info("reserved button: held {}, rows {}", held, sale.cartItems.size());
    QPointer<QWidget> host = host_;
    const auto focusBack = [host](ModalDialog::Result) { focusScanAreaAround(host); };
    if (held && !hasRows) {
        checkOut_.getReserved();
        return;
    }
    if (!held && hasRows) {
        checkOut_.saveReserved();
        return;
    }
    if (!held) {
        auto* notice = new BaseDialog(host_, QString::fromStdString(S::current().err_pos_010()), 200);
        notice->setObjectName(QStringLiteral("nothingToHold"));
        dialog_ = notice;
        notice->openWith(focusBack);
        return;
    }
    // The rows on screen would be replaced by the held ones.
    QPointer<ReservedButtonAction> self(this);
    ConfirmDialog::Params question;
    question.message = QString::fromStdString(S::current().your_order_information_will_be_deleted());
    // The handler closes the question itself, with result 1, after starting the restore.
    question.onConfirm = [self] {
        if (!self) return;
        self->checkOut_.getReserved();
        if (self->dialog_) self->dialog_->finish(1);
    };
    auto* dialog = new ConfirmDialog(host_, std::move(question));
    dialog->setObjectName(QStringLiteral("restoreHeldCart"));
    dialog_ = dialog;
    dialog->openWith(focusBack);
}

}  // namespace pos
