#pragma once

#include <functional>
#include <memory>

#include <QWidget>

namespace pos {

struct CheckOutScope;
class CashView;
class CheckOutCubit;
class ClearButton;
class ProcessCheckOutButton;
class ProcessCheckOutCubit;

// The payment panel at the foot of the checkout page's right column: the
// totals, and beside them the clear button over the check-out button, which
// checks the coupons and leads through the payment dialogs.
class ProcessCheckoutView : public QWidget {
    Q_OBJECT
public:
    ProcessCheckoutView(CheckOutCubit& checkOut, const CheckOutScope& scope, QWidget* parent = nullptr);
    ~ProcessCheckoutView() override;

    // The page owns the scan area: this runs after every dialog of the panel
    // has closed, so that the next scan lands there.
    void setFocusBack(std::function<void()> focusBack);

    ProcessCheckOutCubit& cubit() const { return *cubit_; }
    CashView* cashView() const { return cashView_; }
    ClearButton* clearButton() const { return clear_; }
    ProcessCheckOutButton* checkOutButton() const { return checkOut_; }

private:
    // Made before the widgets that listen to it and dropped after them.
    std::unique_ptr<ProcessCheckOutCubit> cubit_;
    CashView* cashView_;
    ClearButton* clear_;
    ProcessCheckOutButton* checkOut_;
};

}  // namespace pos
