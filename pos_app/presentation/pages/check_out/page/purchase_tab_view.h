#pragma once

#include <functional>
#include <memory>

#include <QWidget>

class QTabBar;

namespace pos {

struct CheckOutScope;
struct CustomerDto;
class ProductDto;
class ActionGroupButton;
class CheckOutCartView;
class CheckOutCubit;
class CheckOutHistoryTab;
class ContractUnitPriceCubit;
class ContractUnitPriceView;
class CurrentProfit;
class PaymentRevenueStat;
class ProcessCheckoutView;
class ReservedButtonAction;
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

    PurchaseTabView(CheckOutCubit& checkOut, const CheckOutScope& scope, std::function<void()> onMainMenu,
                    QWidget* parent = nullptr);
    ~PurchaseTabView() override;

    CheckOutCartView* cartView() const { return cartView_; }
    ActionGroupButton* actions() const { return actions_; }
    // What the held-cart button does.
    ReservedButtonAction* heldCart() const { return heldCart_; }
    CurrentProfit* currentProfit() const { return currentProfit_; }
    PaymentRevenueStat* revenueStat() const { return revenueStat_; }
    action_group::FlyerButton* flyerButton() const { return flyerButton_; }
    QTabBar* tabs() const { return tabs_; }
    CheckOutHistoryTab* history() const { return history_; }
    ProcessCheckoutView* processCheckout() const { return processCheckout_; }
    // The contract-price tab; null without the contract-price service.
    ContractUnitPriceView* contractPrices() const { return contractView_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The form for `member`, on `product` when one is given; `closed` hears of its end.
    void openNegotiation(CheckOutCubit& checkOut, const CheckOutScope& scope, const CustomerDto& member,
                         std::shared_ptr<const ProductDto> product, std::function<void()> closed);
    void refocus();
    QWidget* statView(CheckOutCubit& checkOut, const CheckOutScope& scope);

    CheckOutCartView* cartView_;
    ActionGroupButton* actions_;
    ReservedButtonAction* heldCart_ = nullptr;
    CurrentProfit* currentProfit_ = nullptr;
    PaymentRevenueStat* revenueStat_ = nullptr;
    action_group::FlyerButton* flyerButton_ = nullptr;
    QTabBar* tabs_ = nullptr;
    CheckOutHistoryTab* history_ = nullptr;
    ProcessCheckoutView* processCheckout_;
    std::unique_ptr<ContractUnitPriceCubit> contractPrices_;
    ContractUnitPriceView* contractView_ = nullptr;
};

}  // namespace pos
