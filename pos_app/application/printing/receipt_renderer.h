#pragma once

#include <string>

#include "application/printing/receipt_data.h"

namespace pos {

// Draws a receipt. The screens own the drawing (it paints with Qt) and hand
// it to the receipt's printing in this form.
class ReceiptRenderer {
public:
    virtual ~ReceiptRenderer() = default;
    // The receipt as a PDF; empty when it cannot be drawn. Runs on the print worker.
    virtual std::string pdf(const ReceiptData& receipt) const = 0;
};

}  // namespace pos
