/*
 * Posts coupon requests through the HTTP client and returns the decoded reply; a standard
 * exception is logged, then passed on to the caller.
 */
#include "infrastructure/data_sources/api_coupon_data_source.h"

#include <exception>

#include "platform/debug_log.h"

namespace pos {

Json ApiCouponDataSource::postCheckUsed(const std::vector<std::string>& codes) {
    try {
        // Codes A1 and B2 travel as {"data": {"barcodes": ["A1", "B2"]}}; an empty list is still
        // posted.
        return client_->post("coupons/check-used", Json{{"data", Json{{"barcodes", codes}}}}).json();
    } catch (const std::exception& e) {
        debugLog()->debug("postCheckUsed failed: {}", e.what());
        throw;
    }
}

Json ApiCouponDataSource::postMakeCoupon(const RequestMakeCouponDto& request) {
    try {
        return client_->post("coupons/make-coupon", Json{{"data", toJson(request)}}).json();
    } catch (const std::exception& e) {
        debugLog()->debug("postMakeCoupon failed: {}", e.what());
        // Rethrows the same exception object, so callers can still catch its derived type.
        throw;
    }
}

}  // namespace pos
