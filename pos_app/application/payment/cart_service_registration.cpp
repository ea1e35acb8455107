/*
 * Registers a factory for each cart and coupon service. ApplyCouponService's factory fetches its
 * dependencies from the registry when it runs, so they must be registered by its first lookup, not
 * before this call.
 */
#include "application/payment/cart_service_registration.h"

#include <memory>

#include "application/payment/apply_coupon_service.h"
#include "application/payment/cart_items_service.h"
#include "application/payment/coupon_service.h"
#include "application/store_service.h"

namespace pos {

void CartServiceRegistration::initialize(ServiceRegistry& registry) {
    registry.registerLazySingleton<ApplyCouponService>([](ServiceRegistry& r) {
        auto stores = r.getShared<StoreService>();
        return std::make_shared<ApplyCouponService>(
            r.getShared<LocalCouponRepository>(), r.getShared<LocalCouponOrderLinkRepository>(),
            [stores] { return stores->getCurrent(); }, r.getShared<Clock>());
    });
    // This service and CouponService are built without dependencies, so their factories ignore the
    // registry.
    registry.registerLazySingleton<CartItemsService>(
        [](ServiceRegistry&) { return std::make_shared<CartItemsService>(); });
    registry.registerLazySingleton<CouponService>([](ServiceRegistry&) { return std::make_shared<CouponService>(); });
}

}  // namespace pos
