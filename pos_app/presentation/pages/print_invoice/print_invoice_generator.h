#pragma once

#include <QByteArray>
#include <stdexcept>

#include "application/printing/receipt_data.h"

namespace pos {

// Drawing the receipt failed: a missing font or picture, a code that no
// barcode can carry, a receipt too long for its pages.
class ReceiptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The receipt of a sale as a PDF document for 58 mm roll paper: the store's
// header, the product lines with their coupons, totals, payment, points, the
// order code's barcode and one cut-off ticket per coupon issued for the sale.
// Each page is as tall as what it holds (at most 2,000 mm), so the printer
// feeds no blank paper. Texts come from the current message catalog.
class PrintInvoiceGenerator {
public:
    static constexpr double mm = 72.0 / 25.4;         // points per millimetre
    static constexpr double widthPage = 58 * mm;      // points
    static constexpr double marginPage = 4.5 * mm;    // left and right, points
    static constexpr double scale = widthPage / 540;  // points per design unit
    static constexpr double maxPageHeight = 2000 * mm;
    static constexpr int maxPagesPerBlock = 20;

    // A pure function of `data`; safe to call from any thread. Throws
    // ReceiptError.
    static QByteArray generatePdf(const ReceiptData& data);
};

}  // namespace pos
