#pragma once

#include <functional>

#include "domain/dtos/order_dto.h"

namespace pos {

// Prints the receipt of a stored sale. The screens own the printing (the
// receipt is drawn with Qt) and hand it to the payment in this form.
class ReceiptPrinter {
public:
    virtual ~ReceiptPrinter() = default;
    // Called on the UI loop; `done` runs there once the printer has the job
    // (true) or the cashier was told why not (false). Never undoes the sale.
    // `couponsMissing`: the coupons the sale earns were not issued; the
    // cashier is told so with the receipt.
    virtual void printReceipt(const OrderDto& order, bool couponsMissing, std::function<void(bool printed)> done) = 0;
};

}  // namespace pos
