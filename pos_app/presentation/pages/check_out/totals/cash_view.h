#pragma once

#include <QWidget>

namespace pos {

class CheckOutCubit;

// The sale's totals beside the check-out button: items, both taxes, coupons,
// points, the total after coupons and the final bill of the checkout's cart.
class CashView : public QWidget {
    Q_OBJECT
public:
    explicit CashView(CheckOutCubit& checkOut, QWidget* parent = nullptr);
    ~CashView() override;
};

}  // namespace pos
