#pragma once

#include <functional>

#include <QWidget>

class QTabBar;

namespace pos {

struct AppScope;
class ActionGroupButton;
class CheckOutCartView;
class CheckOutCubit;
class CurrentProfit;
class PaymentRevenueStat;
class ProcessCheckoutView;
namespace action_group {
class FlyerButton;
}

// The checkout page's content on white: the cart view in the left half of the
// window; on the right the action buttons, then the statistics row (the
// member's figures with the current profit below them, and the tab panel of
// contract prices and purchase history) over the payment panel, four shares
// to two.
class PurchaseTabView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 12;

    PurchaseTabView(CheckOutCubit& checkOut, const AppScope& scope, std::function<void()> onMainMenu,
                    QWidget* parent = nullptr);

    CheckOutCartView* cartView() const { return cartView_; }
    ActionGroupButton* actions() const { return actions_; }
    CurrentProfit* currentProfit() const { return currentProfit_; }
    PaymentRevenueStat* revenueStat() const { return revenueStat_; }
    action_group::FlyerButton* flyerButton() const { return flyerButton_; }
    QTabBar* tabs() const { return tabs_; }
    ProcessCheckoutView* processCheckout() const { return processCheckout_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* statView(CheckOutCubit& checkOut, const AppScope& scope);

    CheckOutCartView* cartView_;
    ActionGroupButton* actions_;
    CurrentProfit* currentProfit_ = nullptr;
    PaymentRevenueStat* revenueStat_ = nullptr;
    action_group::FlyerButton* flyerButton_ = nullptr;
    QTabBar* tabs_ = nullptr;
    ProcessCheckoutView* processCheckout_;
};

}  // namespace pos
