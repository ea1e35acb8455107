/*
 * Asks the store server whether a sale's coupons are still unused, and later has it issue the
 * coupons the sale earns. Issuing must not happen twice for one order, so releaseNewCoupon looks
 * among the stored coupons first, asks the server only when none is found, looks again when the
 * answer is lost, and otherwise stores what came back. The exceptions tell the caller whether the
 * server may have issued something.
 */
#include "application/sale/coupon_process_check_out_service.h"

#include <algorithm>
#include <exception>

#include "domain/core/coupon_validation_exceptions.h"
#include "domain/core/payment_exceptions.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/repositories/remote_coupon_exception.h"
#include "platform/debug_log.h"

namespace pos {

void CouponProcessCheckOutService::validateCoupons(const Cart& couponRows) {
    checkNetwork();
    checkUsedCoupons(couponRows);
}

void CouponProcessCheckOutService::checkNetwork() {
    if (getConnection() == Connection::offline) throw CannotValidateCouponBecauseNoInternetException();
}

Connection CouponProcessCheckOutService::getConnection() { return connection_->getConnection(); }

void CouponProcessCheckOutService::checkUsedCoupons(const Cart& couponRows) {
    // Product rows among the given ones have nothing to check.
    Cart coupons;
    std::vector<std::string> codes;
    for (const auto& row : couponRows) {
        if (const auto* coupon = row->asCouponCartItem()) {
            coupons.push_back(row);
            codes.push_back(coupon->coupon()->code());
        }
    }
    if (codes.empty()) return;
    std::vector<std::string> refused;
    try {
        refused = RemoteCouponRepository::unavailableCodes(codes, remote_->postCheckUsed(codes));
    } catch (const std::exception& e) {
        debugLog()->error("checkUsedCoupons: {}", e.what());
        throw NetworkCouponException();
    }
    // The refused codes are handled outside the try, so that the exception carrying the rows is
    // not taken for a failed request by the catch above.
    if (refused.empty()) return;
    Cart concerned;
    // Codes are matched back to rows, so two rows with the same refused code are both reported.
    for (const auto& row : coupons) {
        const auto& code = row->asCouponCartItem()->coupon()->code();
        if (std::find(refused.begin(), refused.end(), code) != refused.end()) concerned.push_back(row);
    }
    throw InvalidListCouponFromResponseException(std::move(concerned));
}

std::vector<CouponDto> CouponProcessCheckOutService::releaseNewCoupon(const OrderDto& order,
                                                                      const std::optional<CustomerDto>& member) {
    // Stands outside the try below: when the stored coupons cannot be read, the exception goes to
    // the caller and the server is not asked.
    if (auto found = issuedBefore(order); !found.empty()) return found;
    std::vector<ResponseCouponDto> issued;
    try {
        // A refusal (RemoteCouponException) passes on: the server issued nothing.
        issued = requestNewCoupons(order, member);
    } catch (const CouponIssueOutcomeUnknownException&) {
        return issuedDespiteLostAnswer(order);
    }
    return storeIssuedCoupons(issued);
}

std::vector<CouponDto> CouponProcessCheckOutService::issuedBefore(const OrderDto& order) {
    // The store server records the coupons it issues, under the order, in
    // the store's coupons table; its API has no other way to tell them.
    const std::string uuid = order.uuidRM.value_or("");
    // An order without a uuid cannot be looked up, so it counts as not issued yet and the server
    // is asked.
    if (uuid.empty()) return {};
    auto found = issuedFor(uuid);
    if (!found.empty()) {
        debugLog()->info("order {}: {} coupons were issued before; not asked again", uuid, found.size());
    }
    return found;
}

std::vector<ResponseCouponDto> CouponProcessCheckOutService::requestNewCoupons(
    const OrderDto& order, const std::optional<CustomerDto>& member) {
    const auto cart = order.cartItems();
    return remote_->postMakeCoupon(RequestMakeCouponDto::fromOrder(order, cart, member ? &*member : nullptr));
}

std::vector<CouponDto> CouponProcessCheckOutService::issuedDespiteLostAnswer(const OrderDto& order) {
    const std::string uuid = order.uuidRM.value_or("");
    // Without a uuid there is nothing to look for, and the outcome stays unknown.
    if (!uuid.empty()) {
        if (auto found = issuedFor(uuid); !found.empty()) {
            debugLog()->info("order {}: the answer was lost, the {} coupons issued are kept", uuid, found.size());
            return found;
        }
    }
    debugLog()->error("order {}: the coupon issue's answer was lost and no coupon is stored for it", uuid);
    throw CouponIssueOutcomeUnknownException();
}

std::vector<CouponDto> CouponProcessCheckOutService::issuedFor(const std::string& orderUuid) {
    try {
        return coupons_->findByInvoiceUuid(orderUuid);
    } catch (const std::exception& e) {
        debugLog()->error("order {}: the coupons issued for it cannot be read: {}", orderUuid, e.what());
        // An empty list here would read as nothing issued, and releaseNewCoupon could then ask the
        // server a second time.
        throw CouponIssueOutcomeUnknownException();
    }
}

std::vector<CouponDto> CouponProcessCheckOutService::storeIssuedCoupons(const std::vector<ResponseCouponDto>& issued) {
    if (issued.empty()) return {};
    try {
        // The whole list is converted before the one call that stores it; if either step fails,
        // the exception carries the server's full answer, so the caller still has every coupon
        // issued.
        std::vector<CouponDto> coupons;
        coupons.reserve(issued.size());
        for (const auto& answer : issued) coupons.push_back(CouponDto::fromResponse(answer));
        return coupons_->rawAddAll(coupons);
    } catch (const std::exception& e) {
        debugLog()->error("the {} coupons the store server issued were not stored: {}", issued.size(), e.what());
        throw IssuedCouponsNotStoredException(issued);
    }
}

std::vector<RequestMakeCouponProduct> CouponProcessCheckOutService::getListProductDataJson(const Cart& cart) {
    // Builds the request from an empty order without a member, because only its product list is
    // kept.
    return RequestMakeCouponDto::fromOrder(OrderDto{}, cart, nullptr).productList;
}

}  // namespace pos
