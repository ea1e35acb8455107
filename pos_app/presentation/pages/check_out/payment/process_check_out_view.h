#pragma once

#include <QWidget>

namespace pos {

struct AppScope;
class CheckOutCubit;

// The payment panel at the foot of the checkout page's right column: the
// totals, and beside them the clear button over the check-out button, which
// checks the coupons and leads through the payment dialogs.
class ProcessCheckoutView : public QWidget {
    Q_OBJECT
public:
    ProcessCheckoutView(CheckOutCubit& checkOut, const AppScope& scope, QWidget* parent = nullptr);
    ~ProcessCheckoutView() override;
};

}  // namespace pos
