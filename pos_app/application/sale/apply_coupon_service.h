#pragma once

#include <functional>
#include <memory>
#include <string>

#include "application/sale/cart_items_utilities.h"
#include "application/sale/find_can_apply_coupon.h"
#include "domain/dtos/store_dto.h"
#include "domain/repositories/local_coupon_order_link_repository.h"
#include "domain/repositories/local_coupon_repository.h"
#include "platform/clock.h"

namespace pos {

// A scanned coupon code into the cart: the coupon is checked against the
// register's coupons table, the store, the calendar and the stored sales,
// then placed on the row that gains most from it. Synchronous; the caller
// runs it on the store worker.
class ApplyCouponService : public CartItemsUtilities {
public:
    // The register's store, as the store service answers it.
    using CurrentStore = std::function<StoreDto()>;

    ApplyCouponService(std::shared_ptr<LocalCouponRepository> coupons,
                       std::shared_ptr<LocalCouponOrderLinkRepository> couponLinks, CurrentStore currentStore,
                       std::shared_ptr<const Clock> clock);

    // The cart with the coupon's row placed, renumbered; the given cart is
    // not changed. The first failing check ends it with its CouponException;
    // a failing database look-up is passed on as that failure.
    Cart applyCoupon(const std::string& code, const CouponWarnings& warnings, const Cart& cart) const;

    // NotApplyForCurrentStoreException unless the store's code (empty when it
    // has none) is among the coupon's stores.
    void isApplyForCurrentStore(const CouponDto& coupon) const;
    // The usage period, to the millisecond, with either end open when the
    // coupon lacks it; then the weekday of now in UTC (Monday 0 .. Sunday 6)
    // when the coupon names weekdays.
    void isInApplyTime(const CouponDto& coupon) const;
    // Candidate rows and placement.
    Cart findPrioritizeAndInsertCoupon(const std::shared_ptr<const CouponDto>& coupon, Cart cart,
                                       const CouponWarnings& warnings) const;

private:
    std::shared_ptr<LocalCouponRepository> coupons_;
    std::shared_ptr<LocalCouponOrderLinkRepository> couponLinks_;
    CurrentStore currentStore_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace pos
