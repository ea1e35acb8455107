#include "application/sale/scan_barcode_service.h"

#include <string>

#include "application/sale/barcode_format_exception.h"
#include "domain/repositories/product_exceptions.h"
#include "domain/utils/code_length.h"
#include "domain/utils/japan_text/code_points.h"
#include "domain/utils/trim_white_space.h"
#include "platform/debug_log.h"

namespace pos {

ScannedRecord ScanBarcodeService::detectBarCode(std::string_view scanned) {
    const std::string code(trimWhiteSpace(scanned));
    switch (CodePoints(code).count()) {
        case 0:
            return std::monostate{};
        case CodeLength::staff:
            return users_->getUserByBarcode(code);
        case CodeLength::member:
            return customers_->getByCode(code);
        case CodeLength::ean8:
        case CodeLength::upcA:
        case CodeLength::ean13:
            return products_->getByCode(code);
        default:
            throw BarcodeFormatException();
    }
}

void ScanBarcodeService::warmProductLookUp() {
    // A code of a product's length; whether a product carries it does not matter.
    static const std::string kAnyCode(CodeLength::ean13, '0');
    try {
        products_->getByCode(kAnyCode);
    } catch (const NotFoundProductException&) {
    } catch (const std::exception& e) {
        debugLog()->warn("the product look-up could not be made ready: {}", e.what());
    }
}

}  // namespace pos
