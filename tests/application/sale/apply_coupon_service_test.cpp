/*
 * Tests how ApplyCouponService accepts or refuses a scanned coupon. The tests fill fake coupon and
 * link repositories, build a service over them with a fixed store and a clock held at kNow, and
 * call applyCoupon on a small cart. An accepted coupon is judged by the cart returned, which
 * describe writes row by row, a coupon as its code, then > and the position of its product row. A
 * refusal is judged by the exception type and sometimes by what the exception carries.
 */
#include "application/sale/apply_coupon_service.h"

#include <set>
#include <typeinfo>

#include <gtest/gtest.h>

#include "application/sale/coupon_cart_fixtures.h"
#include "application/sale/fake_coupon_repositories.h"
#include "support/manual_clock.h"

namespace pos {
namespace {

using namespace pos::testing;

const std::string kCouponCode = "30000000000000001";

// 08:30:00.000700 on Monday 11 March 2024 in Tokyo: still Sunday in UTC.
const DateTime kNow = DateTime::utc(2024, 3, 10, 23, 30, 0, 0, 700);

// A 100-yen coupon on product A that passes every check at kNow, so a test changes just the
// property it is about. The dates are local, but kNow lies more than a week inside both ends, so
// the machine's time zone does not matter.
CouponDto validCoupon() {
    CouponDto c = *yen(kCouponCode, 100, {"A"});
    c.storeCodes = {"S001"};
    c.useFromDateRM = DateTime::local(2024, 3, 1);
    c.useToDateRM = DateTime::local(2024, 3, 31, 23, 59, 59);
    c.dayOfWeekRM = std::nullopt;
    return c;
}

class ApplyCouponServiceTest : public ::testing::Test {
protected:
    // Builds a new service on each call over the same fakes, so flags and coupons set between two
    // calls take effect. The store lambda captures this and reads store when it is called.
    ApplyCouponService service() {
        return ApplyCouponService(
            coupons, links, [this] { return store; }, clock);
    }
    // Keyed by code: stocking a second coupon with the same code replaces the first, which lets
    // one test run many variants.
    void stock(const CouponDto& c) { coupons->byCode[c.codeRM] = c; }

    std::shared_ptr<FakeCouponRepository> coupons = std::make_shared<FakeCouponRepository>();
    std::shared_ptr<FakeCouponLinkRepository> links = std::make_shared<FakeCouponLinkRepository>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kNow.toTimePoint());
    StoreDto store = [] {
        StoreDto s;
        s.storeCodeRM = "S001";
        return s;
    }();
    // A stands below C, so a coupon for A must pass over the top row: it goes in at position 1 and
    // pushes A to 2.
    Cart cart = renumbered({plain(item("C", 9000)), plain(item("A", 1000))});
};

// Each check in its turn: the first that fails decides.
TEST_F(ApplyCouponServiceTest, ChecksInOrderFirstRefusalWins) {
    // Offsets count from kNow, which is 700 microseconds into its millisecond. Going back 700
    // reaches the start of the same millisecond and still counts as now, while going back 1000
    // falls into the one before and is expired.
    const auto at = [](std::chrono::microseconds offset) { return kNow.add(offset); };
    using std::chrono::microseconds;
    struct Case {
        const char* name;
        std::function<void(CouponDto&)> change;
        const std::type_info* refusal;  // null: accepted
        bool used = false;
    };
    const std::vector<Case> cases = {
        {"valid", [](CouponDto&) {}, nullptr},
        {"no stores, expired as well",
         [&](CouponDto& c) {
             // Both the store and the end date would refuse this coupon; expecting the store's
             // exception shows that the store is checked first. An empty list means no store, not
             // every store.
             c.storeCodes.clear();
             c.useToDateRM = at(microseconds(-5'000'000));
         },
         &typeid(NotApplyForCurrentStoreException)},
        {"another store",
         [](CouponDto& c) {
             // The lower-case s001 must not match the current S001: store codes are compared
             // exactly.
             c.storeCodes = {"S002", "s001"};
         },
         &typeid(NotApplyForCurrentStoreException)},
        {"begins a millisecond after now", [&](CouponDto& c) { c.useFromDateRM = at(microseconds(1000)); },
         &typeid(TimeIsSoonerCouponException)},
        {"begins now", [&](CouponDto& c) { c.useFromDateRM = at(microseconds(0)); }, nullptr},
        {"ends now", [&](CouponDto& c) { c.useToDateRM = at(microseconds(0)); }, nullptr},
        {"ended earlier in the same millisecond", [&](CouponDto& c) { c.useToDateRM = at(microseconds(-700)); },
         nullptr},
        {"ended a millisecond before now", [&](CouponDto& c) { c.useToDateRM = at(microseconds(-1000)); },
         &typeid(ExpiredCouponException)},
        {"neither start nor end",
         [](CouponDto& c) {
             c.useFromDateRM.reset();
             c.useToDateRM.reset();
         },
         nullptr},
        {"only a start, long ago", [](CouponDto& c) { c.useToDateRM.reset(); }, nullptr},
        {"Mondays only: the weekday is taken in UTC",
         [](CouponDto& c) { c.dayOfWeekRM = std::vector{CouponDayOfWeek::mon}; },
         &typeid(NotDayOfWeekToUseCouponException)},
        {"Saturdays and Sundays",
         [](CouponDto& c) {
             c.dayOfWeekRM = std::vector{CouponDayOfWeek::sat, CouponDayOfWeek::sun};
         },
         nullptr},
        {"no weekday listed: every day", [](CouponDto& c) { c.dayOfWeekRM = std::vector<CouponDayOfWeek>{}; }, nullptr},
        {"deactivated", [](CouponDto& c) { c.statusRM = CouponStatus::deActive; }, &typeid(CouponIsDeActiveException)},
        {"deactivated and expired: the calendar first",
         [&](CouponDto& c) {
             c.statusRM = CouponStatus::deActive;
             c.useToDateRM = at(microseconds(-1000));
         },
         &typeid(ExpiredCouponException)},
        {"used in a stored sale", [](CouponDto&) {}, &typeid(CouponIsUsedException), true},
        {"used and deactivated: the status first", [](CouponDto& c) { c.statusRM = CouponStatus::deActive; },
         &typeid(CouponIsDeActiveException), true},
        {"single use: no row of its products",
         [](CouponDto& c) {
             // With no row to sit on, a single-use coupon is refused by another exception than a
             // multiple-use one, which gets NotApplyForOrderException in the next case.
             c.isMultipleUseRM = false;
             c.applicableProductsRM = {"Z"};
         },
         &typeid(EnableToUseMultipleApplyCouponForThisOrder)},
        {"multiple use: no row of its products", [](CouponDto& c) { c.applicableProductsRM = {"Z"}; },
         &typeid(NotApplyForOrderException)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto coupon = validCoupon();
        c.change(coupon);
        stock(coupon);
        links->used = c.used ? std::set<std::string>{kCouponCode} : std::set<std::string>{};
        try {
            const auto placed = service().applyCoupon(kCouponCode, {}, cart);
            EXPECT_EQ(c.refusal, nullptr) << "accepted";
            EXPECT_EQ(describe(placed), "C " + kCouponCode + ">2 A");
        } catch (const CouponException& e) {
            // Must come before the next line, which dereferences the pointer: an accepted case has
            // null here. ASSERT also ends the whole test, so later cases do not run.
            ASSERT_NE(c.refusal, nullptr) << e.what();
            // typeid on the reference gives the class actually thrown, so a different
            // CouponException subclass fails the case.
            EXPECT_EQ(typeid(e), *c.refusal) << e.what();
        }
    }
}

TEST_F(ApplyCouponServiceTest, UnknownCodeIsNotFound) {
    stock(validCoupon());
    EXPECT_THROW(service().applyCoupon("30000000000000002", {}, cart), NotFoundCouponInDatabaseException);
    EXPECT_THROW(service().applyCoupon(" " + kCouponCode, {}, cart), NotFoundCouponInDatabaseException)
        << "looked up exactly as scanned";
}

TEST_F(ApplyCouponServiceTest, RefusalsCarryWhatTheCashierIsShown) {
    auto off = validCoupon();
    off.statusRM = CouponStatus::deActive;
    stock(off);
    try {
        service().applyCoupon(kCouponCode, {}, cart);
        ADD_FAILURE() << "accepted";
    } catch (const CouponIsDeActiveException& e) {
        EXPECT_EQ(e.coupon.codeRM, kCouponCode);
    }

    // Puts an active coupon back under the same code. The status is checked before the use, so the
    // deactivated one would hide the refusal wanted here.
    stock(validCoupon());
    links->used = {kCouponCode};
    try {
        service().applyCoupon(kCouponCode, {}, cart);
        ADD_FAILURE() << "accepted";
    } catch (const CouponIsUsedException& e) {
        EXPECT_EQ(e.message, "");
    }
}

TEST_F(ApplyCouponServiceTest, SameCouponTwiceIsAlreadyInTheCart) {
    stock(validCoupon());
    const auto once = service().applyCoupon(kCouponCode, {}, cart);
    EXPECT_THROW(service().applyCoupon(kCouponCode, {}, once), CouponIsAlreadyInTheCart);
}

// A look-up that failed says nothing about the coupon.
TEST_F(ApplyCouponServiceTest, DatabaseFailuresArePassedOnNotReadAsNoCouponOrUnused) {
    stock(validCoupon());
    coupons->failing = true;
    EXPECT_THROW(service().applyCoupon(kCouponCode, {}, cart), DatabaseConnectionLostError);
    // The coupon look-up has to work again, or the call would stop there and never reach the
    // look-up of stored uses.
    coupons->failing = false;
    links->failing = true;
    EXPECT_THROW(service().applyCoupon(kCouponCode, {}, cart), DatabaseConnectionLostError);
}

TEST_F(ApplyCouponServiceTest, SingleUseCouponStandsAlone) {
    auto single = validCoupon();
    single.isMultipleUseRM = false;
    single.applicableProductsRM = {"A", "N"};
    stock(single);

    const Cart withCoupon = renumbered({on(0, yen("y1", 1, {"C"})), plain(item("C", 9000)), plain(item("A", 1000))});
    EXPECT_THROW(service().applyCoupon(kCouponCode, {}, withCoupon), EnableToUseMultipleApplyCouponForThisOrder)
        << "even though it would discount another product";

    // Any kind of row takes it, a negotiated one too, and nothing is warned.
    const Cart negotiated = renumbered({strategy(1500, item("N", 2000)), plain(item("A", 1000))});
    bool warned = false;
    const auto placed = service().applyCoupon(
        kCouponCode, [&](const auto&) { warned = true; }, negotiated);
    EXPECT_EQ(describe(placed), kCouponCode + ">1 N A");
    EXPECT_FALSE(warned);
}

TEST_F(ApplyCouponServiceTest, NegotiatedRowIsSkippedWithAWarningWhenAnotherRowTakesTheCoupon) {
    auto coupon = validCoupon();
    coupon.applicableProductsRM = {"A", "N"};
    stock(coupon);
    const Cart both = renumbered({strategy(900, item("N", 2000)), plain(item("A", 1000))});
    std::vector<ApplyForStrategyItemException> warnings;
    const auto placed = service().applyCoupon(
        kCouponCode, [&](const auto& w) { warnings = w; }, both);
    EXPECT_EQ(describe(placed), "N " + kCouponCode + ">2 A");
    ASSERT_EQ(warnings.size(), 1u);
    // Compares pointers: the warning names the very row of the given cart, not a copy.
    EXPECT_EQ(warnings[0].row, both[0]);

    // With no other row to take the coupon, the same exception type is thrown instead of being
    // handed to the warning callback.
    const Cart onlyNegotiated = renumbered({strategy(900, item("N", 2000))});
    try {
        service().applyCoupon(kCouponCode, {}, onlyNegotiated);
        ADD_FAILURE() << "accepted";
    } catch (const ApplyForStrategyItemException& e) {
        EXPECT_EQ(e.row, onlyNegotiated[0]);
    }
}

}  // namespace
}  // namespace pos
