/*
 * Turns a payment dialog's result into fixed text for the log; a value outside the three
 * enumerators leaves the switch and gives the unknown text.
 */
#include "application/sale/payment_method_action.h"

namespace pos {

std::string toString(PaymentMethodAction action) {
    switch (action) {
        case PaymentMethodAction::useCash:
            return "PaymentMethodAction.useCash";
        case PaymentMethodAction::useCashOk:
            return "PaymentMethodAction.useCashOk";
        case PaymentMethodAction::changePaymentMethod:
            return "PaymentMethodAction.changePaymentMethod";
    }
    return "PaymentMethodAction.unknown";
}

}  // namespace pos
