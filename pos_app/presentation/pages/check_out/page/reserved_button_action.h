#pragma once

#include <chrono>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "design_system_widgets/dialogs/modal_dialog.h"

class QWidget;

namespace pos {

class CheckOutCubit;
class ModalDialog;

// What the held-cart button does, 500 ms after its last press (a press within
// that time starts the wait again; the wait ends with the button). It reads
// the sale when it acts: a held cart waiting is restored (after asking when
// the cart has rows, as they would be lost); otherwise the cart is held, or,
// when it is empty, the cashier is told there is nothing to hold. The keyboard
// focus goes back to the scan area after its dialogs.
class ReservedButtonAction : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kWait{500};

    // `host`: the button, which the dialogs cover the window of.
    ReservedButtonAction(CheckOutCubit& checkOut, QWidget* host);

    void press();
    bool pending() const { return timer_.isActive(); }
    // The page goes within the wait: a press that would hold the cart holds
    // it now (true: the hold has started, and ends even if the page is gone
    // by then). Any other press is dropped: a held cart stays stored.
    bool actBeforeLeaving();
    // The question or the notice on screen; null when none.
    ModalDialog* dialog() const { return dialog_; }

private:
    void act();

    CheckOutCubit& checkOut_;
    QPointer<QWidget> host_;
    QTimer timer_;
    QPointer<ModalDialog> dialog_;
};

}  // namespace pos
