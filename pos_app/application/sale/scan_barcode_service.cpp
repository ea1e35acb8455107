/*
 * Trims a scanned code and picks the staff, member or product look-up by its length alone. The
 * warm-up functions run those same look-ups with codes of zeros and discard what they find.
 */
#include "application/sale/scan_barcode_service.h"

#include <exception>
#include <string>

#include "application/sale/barcode_format_exception.h"
#include "domain/core/user_exceptions.h"
#include "domain/repositories/product_exceptions.h"
#include "domain/utils/code_length.h"
#include "domain/utils/japan_text/code_points.h"
#include "domain/utils/trim_white_space.h"
#include "platform/debug_log.h"

namespace pos {

ScannedRecord ScanBarcodeService::detectBarCode(std::string_view scanned) {
    const std::string code(trimWhiteSpace(scanned));
    // Counted in code points, not bytes, so a multi-byte character counts as one. A blank scan is
    // no error and yields the empty alternative; a length outside the cases throws.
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

namespace {

// One look-up of a code of the card's length, found or not; a failure is
// logged, not thrown.
template <typename NotFound, typename LookUp>
void warm(const char* what, LookUp lookUp) {
    // `NotFound` must be the exception this look-up throws on a miss: it is caught first and stays
    // silent, while another type would be logged as a warning.
    try {
        lookUp();
    } catch (const NotFound&) {
    } catch (const std::exception& e) {
        debugLog()->warn("the {} look-up could not be made ready: {}", what, e.what());
    }
}

}  // namespace

void ScanBarcodeService::warmProductLookUp() {
    // A code of a product's length; whether a product carries it does not matter.
    static const std::string kAnyCode(CodeLength::ean13, '0');
    warm<NotFoundProductException>("product", [&] { products_->getByCode(kAnyCode); });
}

void ScanBarcodeService::warmCardLookUps() {
    static const std::string kAnyMember(CodeLength::member, '0');
    static const std::string kAnyStaff(CodeLength::staff, '0');
    // Each look-up has its own guard, so a failing member look-up does not keep the staff one from
    // running.
    warm<NotFoundCustomerByBarcodeException>("member card", [&] { customers_->getByCode(kAnyMember); });
    warm<NotFoundUserByBarCodeException>("staff card", [&] { users_->getUserByBarcode(kAnyStaff); });
}

}  // namespace pos
