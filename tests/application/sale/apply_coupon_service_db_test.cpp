/*
 * Runs the coupon engine with its real services and repositories over a test database, with the
 * clock set by the test. A coupon passes only if it is stored, unused, issued for the register's
 * store, within its period and allowed on the weekday; the tests break one of these at a time and
 * expect the matching exception. Database faults must surface as DatabaseError and not as a coupon
 * refusal. Tests call stock before applying, and compare the cart's described text with placed.
 */
#include "application/sale/apply_coupon_service.h"

#include <typeinfo>

#include <gtest/gtest.h>

#include "application/register/pos_service.h"
#include "application/sale/cart_items_service.h"
#include "application/sale/coupon_cart_fixtures.h"
#include "application/sale/coupon_service.h"
#include "application/services_db_fixture.h"
#include "domain/core/database_error.h"
#include "platform/service_registry.h"
#include "startup/cart_service_registration.h"

namespace pos {
namespace {

using namespace pos::testing;

const std::string kCode = "30000000000000001";

// The coupon engine as start-up registers it, over a store's database: the
// register of this machine belongs to store S001.
class ApplyCouponServiceDbTest : public test::ServicesDbTest {
protected:
    // The chosen time is 23:30 on Sunday in UTC, so the local and the UTC weekday differ. The
    // weekday test depends on this.
    void SetUp() override {
        ServicesDbTest::SetUp();
        CartServiceRegistration::initialize(registry);
        exec("INSERT INTO stores (id, store_code, name) VALUES (1, 'S001', '本店'), (2, 'S009', '支店')");
        service<PosService>().configPos("レジ1", 1);
        // 08:30 on a Monday in Tokyo.
        clock->set(DateTime::local(2024, 3, 11, 8, 30).toTimePoint());
    }

    ApplyCouponService& engine() { return service<ApplyCouponService>(); }

    // As the store server issues it: no weekdays stored (null).
    void stock() {
        CouponDto c = *yen(kCode, 300, {"A"});
        c.idRM = 41;
        // S009, the fixture's second store, is left out on purpose: moving the register there must
        // make the coupon invalid.
        c.storeCodes = {"S001", "S002"};
        c.useFromDateRM = DateTime::local(2024, 3, 1);
        c.useToDateRM = DateTime::local(2024, 3, 31, 23, 59, 59);
        c.dayOfWeekRM = std::nullopt;
        registry.get<LocalCouponRepository>().rawAddAll({c});
    }

    // A link row carrying the coupon's code is what marks it as used by a sale.
    void linkToASale(const std::string& code) {
        CouponOrderLinkDto link;
        link.couponCodeRM = code;
        link.orderIdRM = "0b8e4f3a-1111-4a2b-9c3d-123456789abc";
        link.productCodeRM = "A";
        link.cartIndexRM = 1;
        link.couponValueRM = 300;
        registry.get<LocalCouponOrderLinkRepository>().rawAddAll({link});
    }

    // The coupon is for product A, so it is expected directly ahead of A and after C, although C
    // is the dearer item.
    Cart cart = renumbered({plain(item("C", 9000)), plain(item("A", 1000))});
    std::string placed = "C " + kCode + ">2 A";
};

TEST_F(ApplyCouponServiceDbTest, ServicesAreSingleInstancesMadeOnFirstLookup) {
    EXPECT_EQ(&engine(), &engine());
    EXPECT_EQ(&service<CartItemsService>(), &service<CartItemsService>());
    EXPECT_EQ(&service<CouponService>(), &service<CouponService>());
}

TEST_F(ApplyCouponServiceDbTest, StoredCouponGoesOnItsRowUntilASaleUsesIt) {
    stock();
    EXPECT_EQ(describe(engine().applyCoupon(kCode, {}, cart)), placed)
        << "a coupon stored without weekdays is good every day";

    // The call below is the one that succeeded above; the link row is the only difference.
    linkToASale(kCode);
    EXPECT_THROW(engine().applyCoupon(kCode, {}, cart), CouponIsUsedException);
    EXPECT_THROW(engine().applyCoupon("30000000000000002", {}, cart), NotFoundCouponInDatabaseException);
}

TEST_F(ApplyCouponServiceDbTest, TheStoreIsTheRegistersOwn) {
    stock();
    // The engine is not rebuilt after the register moves, so these calls also show that the store
    // is looked up afresh instead of being remembered from the first use.
    service<PosService>().configPos("レジ1", 2);
    EXPECT_THROW(engine().applyCoupon(kCode, {}, cart), NotApplyForCurrentStoreException);
    service<PosService>().configPos("レジ1", 1);
    EXPECT_EQ(describe(engine().applyCoupon(kCode, {}, cart)), placed);
}

// The use period is stored in the register's wall-clock time: its first and
// last second are those of Tokyo, not nine hours later.
TEST_F(ApplyCouponServiceDbTest, TheUsePeriodHoldsInTheRegistersTime) {
    stock();
    struct Case {
        DateTime now;
        const std::type_info* refusal;  // none: placed
    };
    // Each end of the period is tested on both sides, one second apart. 2024 is a leap year, so 29
    // February is the day before the period starts.
    const Case cases[] = {
        {DateTime::local(2024, 2, 29, 23, 59, 59), &typeid(TimeIsSoonerCouponException)},
        {DateTime::local(2024, 3, 1, 0, 0, 0), nullptr},
        {DateTime::local(2024, 3, 31, 23, 59, 59), nullptr},
        {DateTime::local(2024, 4, 1, 0, 0, 0), &typeid(ExpiredCouponException)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toIso8601String());
        clock->set(c.now.toTimePoint());
        try {
            EXPECT_EQ(describe(engine().applyCoupon(kCode, {}, cart)), placed);
            // Reached only when the coupon was placed, so a case that expected a refusal fails
            // here.
            EXPECT_EQ(c.refusal, nullptr) << "placed, not refused";
        } catch (const std::exception& e) {
            // Stops the test when no refusal was expected, which also keeps the next line from
            // dereferencing a null pointer.
            ASSERT_NE(c.refusal, nullptr) << e.what();
            // typeid on the reference gives the thrown object's actual class, so a related
            // exception type does not pass.
            EXPECT_EQ(typeid(e), *c.refusal);
        }
    }
}

TEST_F(ApplyCouponServiceDbTest, StoredWeekdaysAreCheckedInUtc) {
    stock();
    // At 08:30 on Monday in Tokyo it is still Sunday in UTC. The list '0, 1' is refused and '6'
    // accepted, so Sunday is stored as 6; judged by local time, Monday's 0 would have let the
    // first call through.
    sql("UPDATE coupons SET day_of_week_used = '0, 1' WHERE id = 41");
    EXPECT_THROW(engine().applyCoupon(kCode, {}, cart), NotDayOfWeekToUseCouponException) << "Sunday in UTC";
    sql("UPDATE coupons SET day_of_week_used = '6' WHERE id = 41");
    EXPECT_EQ(describe(engine().applyCoupon(kCode, {}, cart)), placed);
}

TEST_F(ApplyCouponServiceDbTest, DatabaseFailureDuringALookupIsAnErrorNeverARefusal) {
    stock();
    // The used-coupon check reads this table. Without it the engine cannot know whether the coupon
    // was used, and must not go on as if it were unused.
    sql("DROP TABLE order_coupon_links");
    EXPECT_THROW(engine().applyCoupon(kCode, {}, cart), DatabaseError) << "not taken for an unused coupon";
}

TEST_F(ApplyCouponServiceDbTest, LostConnectionIsNeverReadAsNoCoupon) {
    stock();
    // With the database away the failure reaches the caller; the coupon is
    // never reported missing.
    databaseAway();
    // A refusal and a normal answer are both failures here; DatabaseError is the expected end, so
    // its handler is empty.
    try {
        engine().applyCoupon(kCode, {}, cart);
        ADD_FAILURE() << "answered with the database away";
    } catch (const CouponException& e) {
        ADD_FAILURE() << "a lost connection was read as a refusal: " << e.what();
    } catch (const DatabaseError&) {}
    databaseBack();
    // A session the server ended meanwhile is replaced, and the new one answers truly.
    loseConnection();
    // The caller does nothing to reconnect; the lookup has to succeed on a fresh session by
    // itself.
    EXPECT_EQ(describe(engine().applyCoupon(kCode, {}, cart)), placed);
}

}  // namespace
}  // namespace pos
