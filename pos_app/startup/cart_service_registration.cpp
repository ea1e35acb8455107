/*
 * Leaves three factories with the registry and builds nothing yet. Two of the services need
 * nothing; the coupon one gets its parts from the registry when it is made.
 */
#include "startup/cart_service_registration.h"

#include <memory>

#include "application/register/store_service.h"
#include "application/sale/apply_coupon_service.h"
#include "application/sale/cart_items_service.h"
#include "application/sale/coupon_service.h"

namespace pos {

void CartServiceRegistration::initialize(ServiceRegistry& registry) {
    registry.registerLazySingleton<ApplyCouponService>([](ServiceRegistry& r) {
        auto stores = r.getShared<StoreService>();
        // The service gets a function instead of a store, so the current store is asked for at
        // each call, not fixed at creation.
        return std::make_shared<ApplyCouponService>(
            r.getShared<LocalCouponRepository>(), r.getShared<LocalCouponOrderLinkRepository>(),
            [stores] { return stores->getCurrent(); }, r.getShared<Clock>());
    });
    registry.registerLazySingleton<CartItemsService>(
        [](ServiceRegistry&) { return std::make_shared<CartItemsService>(); });
    registry.registerLazySingleton<CouponService>([](ServiceRegistry&) { return std::make_shared<CouponService>(); });
}

}  // namespace pos
