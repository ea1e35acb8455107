#pragma once

#include <string>

namespace pos {

// What a payment dialog closes with.
enum class PaymentMethodAction {
    useCash,              // cash chosen in the payment-method selection
    useCashOk,            // the cash sale is stored and its receipt printed
    changePaymentMethod,  // back to the selection
};

// "PaymentMethodAction.useCash" and so on.
std::string toString(PaymentMethodAction action);

}  // namespace pos
