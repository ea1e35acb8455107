#pragma once

#include <array>

#include <QWidget>

#include "platform/subscription.h"

namespace pos {

class CashViewCubit;
class CashViewRow;

// The seven figures of the totals panel, top to bottom: items, tax 10 %,
// tax 8 %, coupons, points, the total after coupons and the final bill. Each
// row follows its own figure and is redrawn only when that figure changes.
class CashViewContent : public QWidget {
    Q_OBJECT
public:
    enum Figure { numberOfItems, tax10, tax8, coupon, point, totalBill, finalBill, figureCount };

    explicit CashViewContent(CashViewCubit& cubit, QWidget* parent = nullptr);

    CashViewRow* row(Figure figure) const { return rows_[figure]; }

private:
    std::array<CashViewRow*, figureCount> rows_{};
    Subscription subscription_;
};

}  // namespace pos
