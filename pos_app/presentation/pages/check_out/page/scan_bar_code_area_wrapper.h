#pragma once

#include <cstdint>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/subscription.h"

namespace pos {

class BaseDialog;
class CheckOutCubit;
struct CheckOutState;
class ScanAreaWidget;

// The checkout page's body: every code scanned while the focus is inside goes
// to the checkout holder. A code scanned while a dialog is over the page
// (one that does not read the scanner itself) never reaches the sale, not even
// after the dialog: it is refused with a notice saying so. Each member change
// it has not seen asks for the member's negotiated prices, and it announces
// those prices one notice at a time; after the last notice the focus is back
// in the scan area, ready for the next scan.
class ScanBarCodeAreaWrapper : public QWidget {
    Q_OBJECT
public:
    // Side insets of each notice.
    static constexpr qreal kNoticePadding = 100;

    ScanBarCodeAreaWrapper(CheckOutCubit& checkOut, QWidget* child, QWidget* parent = nullptr);
    ~ScanBarCodeAreaWrapper() override;

    ScanAreaWidget* scanArea() const { return scanArea_; }
    // The notice on screen; null when none.
    BaseDialog* notice() const;
    // The notice of a code refused over a dialog; null when none is open.
    BaseDialog* refusal() const;

private:
    void react(const CheckOutState& state);
    void showNotice(QStringList notices, int index);
    void refuse();

    CheckOutCubit& checkOut_;
    // The holder's count of member changes this view has acted on.
    uint64_t seenCustomerChanges_;
    ScanAreaWidget* scanArea_;
    QPointer<BaseDialog> notice_;
    QPointer<BaseDialog> refusal_;
    Subscription listening_;
};

}  // namespace pos
