#include "application/payment/cart_service_registration.h"

#include <memory>

#include "application/payment/cart_items_service.h"
#include "application/payment/coupon_service.h"

namespace pos {

void CartServiceRegistration::initialize(ServiceRegistry& registry, ApplyCouponService::CurrentStore currentStore) {
    registry.registerLazySingleton<ApplyCouponService>([currentStore = std::move(currentStore)](ServiceRegistry& r) {
        return std::make_shared<ApplyCouponService>(r.getShared<LocalCouponRepository>(),
                                                    r.getShared<LocalCouponOrderLinkRepository>(), currentStore,
                                                    r.getShared<Clock>());
    });
    registry.registerLazySingleton<CartItemsService>(
        [](ServiceRegistry&) { return std::make_shared<CartItemsService>(); });
    registry.registerLazySingleton<CouponService>([](ServiceRegistry&) { return std::make_shared<CouponService>(); });
}

}  // namespace pos
