#pragma once

#include <QWidget>

#include "platform/subscription.h"

class QAbstractButton;
class QLabel;

namespace pos {

class CheckOutCubit;
class ElidedText;

// The gross profit of the cart being rung up, a whole percent, followed by
// " %"; its Hide button has no action.
class CurrentProfit : public QWidget {
    Q_OBJECT
public:
    explicit CurrentProfit(CheckOutCubit& checkOut, QWidget* parent = nullptr);

    // The figure as shown, without " %".
    QString percentage() const;
    QAbstractButton* hideButton() const { return hide_; }

private:
    ElidedText* figure_;
    QAbstractButton* hide_;
    Subscription listening_;
};

}  // namespace pos
