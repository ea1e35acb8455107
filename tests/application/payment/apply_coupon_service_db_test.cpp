/*
 * Runs the coupon engine over the local coupon and link repositories in the fixture's database, so
 * the stored form of a coupon is tested along with the rules. A test first stores one coupon, then
 * changes the tables through a repository or plain SQL, and asks a newly built engine to apply the
 * code to the same two-row cart. A rule that is not met must surface as its own coupon exception,
 * a failed read as DatabaseError.
 */
#include "application/payment/apply_coupon_service.h"

#include <gtest/gtest.h>

#include "application/payment/coupon_cart_fixtures.h"
#include "domain/core/database_error.h"
#include "infrastructure/impl_repositories/local_coupon_order_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_coupon_repository_impl.h"
#include "infrastructure/impl_repositories/sales_db_fixture.h"

namespace pos {
namespace {

using namespace pos::testing;

const std::string kCode = "30000000000000001";

// The coupon engine over the register's own coupon tables.
class ApplyCouponServiceDbTest : public test::SalesDbTest {
protected:
    void SetUp() override {
        SalesDbTest::SetUp();
        coupons = std::make_shared<LocalCouponRepositoryImpl>(registry);
        links = std::make_shared<LocalCouponOrderLinkRepositoryImpl>(registry);
    }

    // Each call builds another engine over the shared repositories and clock, so nothing an engine
    // might remember hides a table change made between two calls.
    ApplyCouponService engine() {
        return ApplyCouponService(
            coupons, links,
            [] {
                StoreDto store;
                store.storeCodeRM = "S001";
                return store;
            },
            clock);
    }

    // As the store server issues it: no weekdays stored (null).
    CouponDto stored(std::vector<std::string> products) {
        CouponDto c = *yen(kCode, 300, std::move(products));
        // The weekday test's UPDATE statements find the row by this id.
        c.idRM = 41;
        c.storeCodes = {"S001", "S002"};
        // The window holds the clock's 11 March, so the dates are never the reason for a refusal
        // here.
        c.useFromDateRM = DateTime::local(2024, 3, 1);
        c.useToDateRM = DateTime::local(2024, 3, 31, 23, 59, 59);
        c.dayOfWeekRM = std::nullopt;
        coupons->rawAddAll({c});
        return c;
    }

    void linkToASale(const std::string& code) {
        CouponOrderLinkDto link;
        link.couponCodeRM = code;
        link.orderIdRM = "0b8e4f3a-1111-4a2b-9c3d-123456789abc";
        link.productCodeRM = "A";
        link.cartIndexRM = 1;
        link.couponValueRM = 300;
        links->rawAddAll({link});
    }

    std::shared_ptr<LocalCouponRepositoryImpl> coupons;
    std::shared_ptr<LocalCouponOrderLinkRepositoryImpl> links;
    // 08:30 on a Monday in Tokyo.
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(DateTime::local(2024, 3, 11, 8, 30).toTimePoint());
    // C is row 1 and A is row 2, which is why a coupon for A is described as ">2".
    Cart cart = renumbered({plain(item("C", 9000)), plain(item("A", 1000))});
};

TEST_F(ApplyCouponServiceDbTest, StoredCouponGoesOnItsRowUntilASaleUsesIt) {
    stored({"A"});
    EXPECT_EQ(describe(engine().applyCoupon(kCode, {}, cart)), "C " + kCode + ">2 A")
        << "a coupon stored without weekdays is good every day";

    linkToASale(kCode);
    EXPECT_THROW(engine().applyCoupon(kCode, {}, cart), CouponIsUsedException);
    EXPECT_THROW(engine().applyCoupon("30000000000000002", {}, cart), NotFoundCouponInDatabaseException);
}

TEST_F(ApplyCouponServiceDbTest, StoredWeekdaysAreCheckedInUtc) {
    stored({"A"});
    // 08:30 on Monday in Tokyo is 23:30 on Sunday in UTC. Day 6 matches that Sunday while 0 and 1
    // do not.
    sql("UPDATE coupons SET day_of_week_used = '0, 1' WHERE id = 41");
    EXPECT_THROW(engine().applyCoupon(kCode, {}, cart), NotDayOfWeekToUseCouponException) << "Sunday in UTC";
    sql("UPDATE coupons SET day_of_week_used = '6' WHERE id = 41");
    EXPECT_EQ(engine().applyCoupon(kCode, {}, cart).size(), 3u);
}

TEST_F(ApplyCouponServiceDbTest, DatabaseFailureDuringALookupIsAnErrorNotARefusal) {
    stored({"A"});
    // The coupon itself can still be read, so the failure comes from looking up its use.
    sql("DROP TABLE order_coupon_links");
    EXPECT_THROW(engine().applyCoupon(kCode, {}, cart), DatabaseError) << "not taken for an unused coupon";

    loseConnection();
    try {
        engine().applyCoupon(kCode, {}, cart);
        ADD_FAILURE() << "accepted";
    } catch (const CouponException& e) {
        ADD_FAILURE() << "a lost connection was read as a refusal: " << e.what();
    } catch (const DatabaseError&) {}
}

}  // namespace
}  // namespace pos
