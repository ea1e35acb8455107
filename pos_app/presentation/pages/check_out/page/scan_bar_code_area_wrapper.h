#pragma once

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
// to the checkout holder. It clears the holder's cashier and member change
// flags (a member change also asks for the member's negotiated prices) and
// announces those prices one notice at a time; after the last notice the
// focus is back in the scan area, ready for the next scan.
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

private:
    void react(const CheckOutState& state);
    void showNotice(QStringList notices, int index);

    CheckOutCubit& checkOut_;
    ScanAreaWidget* scanArea_;
    QPointer<BaseDialog> notice_;
    Subscription listening_;
};

}  // namespace pos
