#pragma once

#include <functional>
#include <optional>

#include "application/sale/payment_method_action.h"
#include "application/sale/process_check_out_cubit.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "platform/subscription.h"
#include "presentation/pages/check_out/check_out_scope.h"

namespace pos {

// The big check-out button: enabled while the cart has a row and no payment
// runs. A press checks the coupons (the loading overlay at once; further
// presses do nothing), then, by what came of it: the payment-method
// selection and the cash dialog, or the alert that says why not, after which
// the coupons that cannot be used leave the cart.
class ProcessCheckOutButton : public CustomButton {
    Q_OBJECT
public:
    ProcessCheckOutButton(ProcessCheckOutCubit& cubit, const CheckOutScope& scope, QWidget* parent = nullptr);
    ~ProcessCheckOutButton() override;

    // Runs whenever a dialog of the payment has closed and none follows: the
    // scan area takes the focus again.
    void setFocusBack(std::function<void()> focusBack) { focusBack_ = std::move(focusBack); }

private:
    void render(const ProcessCheckOutState& state);
    void openSelection();
    void openCashDialog();
    void giveBackFocus() const;

    ProcessCheckOutCubit& cubit_;
    CheckOutScope scope_;
    std::function<void()> focusBack_;
    Subscription listening_;
    ProcessCheckOutKind shownKind_ = ProcessCheckOutKind::idle;
    bool loadingShown_ = false;
};

}  // namespace pos
