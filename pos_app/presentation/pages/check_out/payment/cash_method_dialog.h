#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "application/sale/cash_method_cubit.h"
#include "application/sale/check_out_cubit.h"
#include "application/sale/payment_method_action.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/user_dto.h"
#include "platform/subscription.h"

namespace pos {

struct CheckOutScope;
class AppTextFormField;
class CustomButton;
class NumericKeyBoard;
class TextEditingController;

// Pay by cash: the final bill, the amount received keyed on the keypad (at
// most 8 digits) and the change. Process pay stores the sale once (linked to
// the activity log with it), then its coupons and the receipt follow; the
// dialog closes with useCashOk once the receipt went to the printer. A
// failure before the sale was stored is shown over the dialog, which keeps
// its amounts, and Process pay retries. A sale found stored before the
// dialog opened is completed at once. A tap beside the dialog does not close it.
class CashMethodDialog : public ModalDialog {
    Q_OBJECT
public:
    // The sale to pay, as frozen for the payment.
    struct Sale {
        std::optional<CustomerDto> member;
        UserDto cashier;
        Cart cartItems;
        // The checkout whose open payment this is (see CashMethodCubit::CheckOutLink).
        std::weak_ptr<CheckOutCubit> checkOut;
    };
    using Done = std::function<void(std::optional<PaymentMethodAction>)>;

    CashMethodDialog(QWidget* context, Sale sale, const CheckOutScope& scope);
    ~CashMethodDialog() override;

    // Opens the dialog over the window of `context`; `done` hears how it closed, once.
    static CashMethodDialog* open(QWidget* context, Sale sale, const CheckOutScope& scope, Done done);

    CashMethodCubit& cubit() const { return *cubit_; }
    TextEditingController* finalBill() const { return finalBill_; }
    TextEditingController* receivedCash() const { return receivedCash_; }
    TextEditingController* returnedCash() const { return returnedCash_; }
    AppTextFormField* receivedField() const { return receivedField_; }
    NumericKeyBoard* keypad() const { return keypad_; }
    CustomButton* changeMethodButton() const { return changeMethod_; }
    CustomButton* payButton() const { return pay_; }

private:
    QWidget* leftView(int width);
    QWidget* amountRow(const std::string& label, AppTextFormField* field, int width);
    QWidget* buttons();
    void render(const CashMethodState& state);

    Sale sale_;
    TextEditingController* finalBill_;
    TextEditingController* receivedCash_;
    TextEditingController* returnedCash_;
    std::unique_ptr<CashMethodCubit> cubit_;
    Subscription listening_;
    AppTextFormField* receivedField_ = nullptr;
    NumericKeyBoard* keypad_ = nullptr;
    CustomButton* changeMethod_ = nullptr;
    CustomButton* pay_ = nullptr;
    bool loadingShown_ = false;
    bool closing_ = false;
    uint64_t outcomeShown_ = 0;
};

}  // namespace pos
