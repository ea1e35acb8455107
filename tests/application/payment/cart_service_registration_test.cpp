/*
 * Checks that the cart services are registered as recipes and built when first asked for, from the
 * repositories, clock and store callback the registry was given. Counters in the factories and the
 * callback show when each part is used, and an expired coupon then shows that the engine really
 * reads the clock.
 */
#include "application/payment/cart_service_registration.h"

#include <gtest/gtest.h>

#include "application/payment/cart_items_service.h"
#include "application/payment/coupon_cart_fixtures.h"
#include "application/payment/coupon_service.h"
#include "application/payment/fake_coupon_repositories.h"

namespace pos {
namespace {

using namespace pos::testing;

TEST(CartServiceRegistration, ServicesAreMadeOnFirstLookupFromTheRegisteredParts) {
    ServiceRegistry registry;
    int repositoriesMade = 0;
    auto coupons = std::make_shared<FakeCouponRepository>();
    // The factory hands out the fake the test keeps, so a coupon added to it later is found by the
    // engine.
    registry.registerLazySingleton<LocalCouponRepository>([&](ServiceRegistry&) {
        ++repositoriesMade;
        return coupons;
    });
    registry.registerLazySingleton<LocalCouponOrderLinkRepository>([&](ServiceRegistry&) {
        ++repositoriesMade;
        return std::make_shared<FakeCouponLinkRepository>();
    });
    auto clock = std::make_shared<ManualClock>(DateTime::utc(2024, 3, 10).toTimePoint());
    registry.registerInstance<Clock>(clock);
    int storeReads = 0;
    CartServiceRegistration::initialize(registry, [&] {
        ++storeReads;
        StoreDto store;
        store.storeCodeRM = "S001";
        return store;
    });
    EXPECT_EQ(repositoriesMade, 0);

    auto& engine = registry.get<ApplyCouponService>();
    EXPECT_EQ(&engine, &registry.get<ApplyCouponService>());
    // Two lookups of the engine made each repository just once.
    EXPECT_EQ(repositoriesMade, 2);

    // The registered clock and store are the ones the engine reads.
    auto coupon = *yen("30000000000000001", 100, {"A"});
    coupon.useToDateRM = DateTime::utc(2024, 3, 9);
    coupons->byCode[coupon.codeRM] = coupon;
    const Cart cart = renumbered({plain(item("A", 1000))});
    EXPECT_THROW(engine.applyCoupon(coupon.codeRM, {}, cart), ExpiredCouponException);
    EXPECT_EQ(storeReads, 1);
    // The coupon ends on 9 March: refused with the clock on the 10th, accepted by the same engine
    // on the 8th.
    clock->set(DateTime::utc(2024, 3, 8).toTimePoint());
    EXPECT_EQ(engine.applyCoupon(coupon.codeRM, {}, cart).size(), 2u);

    EXPECT_EQ(&registry.get<CartItemsService>(), &registry.get<CartItemsService>());
    // Applying the coupon returned a new list; this cart still has no coupon row, so its total is
    // 0.
    EXPECT_EQ(registry.get<CouponService>().getTotalCouponValue(cart), 0);
}

}  // namespace
}  // namespace pos
