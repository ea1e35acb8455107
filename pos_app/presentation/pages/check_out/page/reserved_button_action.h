#pragma once

#include <QObject>
#include <QPointer>

#include "design_system_widgets/dialogs/modal_dialog.h"

class QWidget;

namespace pos {

class CheckOutCubit;
class ModalDialog;
class ReservedButtonWidget;

// What the held-cart button does once its wait after the last press is over.
// It reads the sale when it acts: a held cart waiting is restored (after
// asking when the cart has rows, as they would be lost); otherwise the cart is
// held, or, when it is empty, the cashier is told there is nothing to hold.
// The keyboard focus goes back to the scan area after its dialogs.
class ReservedButtonAction : public QObject {
    Q_OBJECT
public:
    // `host`: the dialogs cover its window.
    ReservedButtonAction(CheckOutCubit& checkOut, QWidget* host);

    // The button whose wait `actBeforeLeaving` looks at.
    void setButton(ReservedButtonWidget* button);
    void act();
    // The page goes within the wait: a press that would hold the cart holds
    // it now (true: the hold has started, and ends even if the page is gone
    // by then). Any other press is dropped: a held cart stays stored.
    bool actBeforeLeaving();
    // The question or the notice on screen; null when none.
    ModalDialog* dialog() const { return dialog_; }

private:
    CheckOutCubit& checkOut_;
    QPointer<QWidget> host_;
    QPointer<ReservedButtonWidget> button_;
    QPointer<ModalDialog> dialog_;
};

}  // namespace pos
