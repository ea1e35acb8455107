#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "application/sale/check_out_cubit.h"
#include "platform/clock.h"
#include "platform/subscription.h"

namespace pos {

struct CheckOutScope;
class AlertDialogWidget;
class CheckOutAppBar2;
class ConfirmDialog;
class PurchaseTabView;
class ScanBarCodeAreaWrapper;

// The sale register (route "CheckoutPage"): the checkout holder's page. It
// covers itself while the holder loads, shows each new failure in the alert
// dialog and then gives the focus back to the scan area, and asks before a
// sale with rows is dropped by leaving. While a payment runs it does not
// leave: the payment's own dialogs end it.
class CheckOutPage : public QWidget {
    Q_OBJECT
public:
    // The scope's clock drives the bar's clock.
    explicit CheckOutPage(const CheckOutScope& scope, QWidget* parent = nullptr);
    ~CheckOutPage() override;

    CheckOutCubit& cubit() const { return *cubit_; }
    CheckOutAppBar2* appBar() const { return appBar_; }
    ScanBarCodeAreaWrapper* body() const { return body_; }
    PurchaseTabView* purchase() const { return purchase_; }
    // The layer over the page while the holder loads.
    QWidget* loadingLayer() const { return loading_; }
    // The failure dialog on screen; null when none.
    AlertDialogWidget* failureDialog() const;
    // The question before a sale is dropped; null when none is open.
    ConfirmDialog* leaveQuestion() const;

    // Return and the main menu button: back to the page below, after asking
    // when the cart holds rows. Within the held-cart button's wait the cart
    // is held first and the page goes once it is.
    void leave();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render(const CheckOutState& state);
    void showLoading(bool loading);
    void showFailure(const std::string& message);
    void pop();

    std::unique_ptr<CheckOutCubit> cubit_;
    CheckOutAppBar2* appBar_ = nullptr;
    PurchaseTabView* purchase_ = nullptr;
    ScanBarCodeAreaWrapper* body_ = nullptr;
    QWidget* loading_ = nullptr;
    QPointer<AlertDialogWidget> failure_;
    QPointer<ConfirmDialog> leaveQuestion_;
    bool wasLoading_ = false;
    bool ready_ = false;          // start-up has ended
    bool leaveOnceHeld_ = false;  // a hold runs for the leaving
    std::size_t shownRows_ = 0;   // for the debug log
    uint64_t shownOutcome_ = 0;
    Subscription listening_;
};

}  // namespace pos
