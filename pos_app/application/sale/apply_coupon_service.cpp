/*
 * Takes a coupon code to a placed coupon row in a new cart. applyCoupon looks the code up, then
 * runs the checks in a fixed order: store, period and weekday, status, use in a stored sale,
 * presence in this cart. The first one that fails throws, so the order decides which exception is
 * given when several apply. A coupon that passes goes to findPrioritizeAndInsertCoupon, which
 * gathers the rows it may stand on, has it placed and renumbers the result.
 */
#include "application/sale/apply_coupon_service.h"

#include <algorithm>

#include "application/sale/coupon_operators.h"
#include "domain/core/coupon_exceptions.h"
#include "domain/core/date_time.h"
#include "domain/dtos/product_dto.h"
#include "domain/entities/coupon_cart_item.h"

namespace pos {

namespace {

// Rounds down also before 1970, where plain division rounds toward zero: -1500 microseconds give
// -1, less 1 for the negative remainder, so -2.
int64_t milliseconds(const DateTime& t) {
    const int64_t micros = t.microsecondsSinceEpoch();
    return micros / 1000 - (micros % 1000 < 0 ? 1 : 0);
}

}  // namespace

ApplyCouponService::ApplyCouponService(std::shared_ptr<LocalCouponRepository> coupons,
                                       std::shared_ptr<LocalCouponOrderLinkRepository> couponLinks,
                                       CurrentStore currentStore, std::shared_ptr<const Clock> clock)
    : coupons_(std::move(coupons)),
      couponLinks_(std::move(couponLinks)),
      currentStore_(std::move(currentStore)),
      clock_(std::move(clock)) {}

Cart ApplyCouponService::applyCoupon(const std::string& code, const CouponWarnings& warnings, const Cart& cart) const {
    auto found = coupons_->getByCode(code);
    if (!found) throw NotFoundCouponInDatabaseException();
    const auto coupon = std::make_shared<const CouponDto>(std::move(*found));

    isApplyForCurrentStore(*coupon);
    isInApplyTime(*coupon);
    if (coupon->statusRM == CouponStatus::deActive) throw CouponIsDeActiveException(*coupon);
    if (couponLinks_->getByCouponCode(code)) throw CouponIsUsedException("");
    // Each scan builds a new CouponDto, so the same coupon is known by its code and not by its
    // pointer.
    for (const auto& row : cart) {
        if (const auto* c = row->asCouponCartItem(); c && c->coupon()->code() == coupon->code()) {
            throw CouponIsAlreadyInTheCart();
        }
    }
    return findPrioritizeAndInsertCoupon(coupon, cart, warnings);
}

void ApplyCouponService::isApplyForCurrentStore(const CouponDto& coupon) const {
    const auto storeCode = currentStore_().storeCodeRM.value_or("");
    const auto& stores = coupon.storeCodes;
    if (std::find(stores.begin(), stores.end(), storeCode) == stores.end()) throw NotApplyForCurrentStoreException();
}

void ApplyCouponService::isInApplyTime(const CouponDto& coupon) const {
    const auto now = DateTime::fromTimePoint(clock_->now(), true);
    if (coupon.useFromDateRM && milliseconds(now) < milliseconds(*coupon.useFromDateRM)) {
        throw TimeIsSoonerCouponException();
    }
    // The end itself still counts: now is refused only from the next millisecond on.
    if (coupon.useToDateRM && milliseconds(now) > milliseconds(*coupon.useToDateRM)) throw ExpiredCouponException();

    // A stored coupon without weekdays reads with an empty list: every day.
    const auto& days = coupon.dayOfWeekRM;
    if (!days || days->empty()) return;
    // Monday arrives as 1 and gives (1 + 6) % 7 = 0; Saturday as 6 gives 12 % 7 = 5, the numbering
    // of the coupon's weekday codes.
    const int mondayFirst = (now.parts().weekday + 6) % 7;
    const bool allowed = std::any_of(days->begin(), days->end(),
                                     [mondayFirst](CouponDayOfWeek d) { return enumCode(d) == mondayFirst; });
    if (!allowed) throw NotDayOfWeekToUseCouponException();
}

Cart ApplyCouponService::findPrioritizeAndInsertCoupon(const std::shared_ptr<const CouponDto>& coupon, Cart cart,
                                                       const CouponWarnings& warnings) const {
    Cart candidates;
    if (coupon->isMultipleUseRM) {
        candidates = FindCanApplyCoupon::findItemsCanApplyCoupon(cart, *coupon, warnings);
    } else {
        // A single-use coupon stands alone in a sale.
        if (std::any_of(cart.begin(), cart.end(), [](const CartItem& r) { return r->isCoupon(); })) {
            throw EnableToUseMultipleApplyCouponForThisOrder();
        }
        // No coupon row is in the cart at this point, so each product() is that of a sold row.
        for (const auto& row : cart) {
            if (CouponOperators::appliesTo(*coupon, row->product()->code())) candidates.push_back(row);
        }
        if (candidates.empty()) throw EnableToUseMultipleApplyCouponForThisOrder();
    }
    // The cart is this method's own copy, so the insertion does not reach the caller's cart.
    CouponOperators::prioritizeAndInsertCoupon(cart, coupon, candidates);
    return rematchIndexWithId(cart);
}

}  // namespace pos
