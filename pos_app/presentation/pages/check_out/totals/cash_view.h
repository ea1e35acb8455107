#pragma once

#include <memory>

#include <QWidget>

#include "platform/subscription.h"

namespace pos {

class CashViewContent;
class CashViewCubit;
class CheckOutCubit;

// The sale's totals beside the check-out button: items, both taxes, coupons,
// points, the total after coupons and the final bill of the checkout's cart.
class CashView : public QWidget {
    Q_OBJECT
public:
    explicit CashView(CheckOutCubit& checkOut, QWidget* parent = nullptr);
    ~CashView() override;

    CashViewCubit& cubit() const { return *cubit_; }
    CashViewContent* content() const { return content_; }

private:
    std::unique_ptr<CashViewCubit> cubit_;
    CashViewContent* content_;
    Subscription subscription_;
};

}  // namespace pos
