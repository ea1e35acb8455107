/*
 * Holds carts in a database and restores them, checking what comes back and what stays stored. The
 * tests store products and coupons, put a cart through hold, often change the tables underneath
 * with SQL, and then restore. Restored rows are compared as text through describe, so expectations
 * are strings such as kFiveRows. A finished restore takes the cart out of the tables, which is why
 * a test that needs the same cart again goes through readHeld. A table that was renamed has to get
 * its name back before it is counted or read again.
 */
#include "application/sale/reserved_service.h"

#include <gtest/gtest.h>

#include "application/sale/coupon_cart_fixtures.h"
#include "application/sale/sale_db_fixture.h"
#include "domain/core/database_error.h"
#include "domain/core/reserved_exceptions.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "platform/service_registry.h"

namespace pos {
namespace {

using testing::describe;
using testing::isRenumbered;

const std::string kTea = "4901234567894";
const std::string kRice = "4909876543210";
const std::string kSoap = "49123456";

// Held carts of this machine's register: tea, rice and soap in stock, two
// coupons on tea and one on rice.
class ReservedServiceDbTest : public test::SaleDbTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it inserts the store and fills posRow, which hold passes on
        // as the register.
        SaleDbTest::SetUp();
        // Stock stays at the fixture's default of 100, more than the carts here hold, until a test
        // changes it.
        product(101, kTea, 150, 8);
        product(102, kRice, 2000, 8);
        product(103, kSoap, 398);
        // The ids return in the SQL of later tests: 41 and 42 discount tea, 43 rice.
        coupon(41, "30000000000000001", CouponType::amount, 10, {kTea});
        coupon(42, "30000000000000002", CouponType::percentage, 5, {kTea});
        coupon(43, "30000000000000003", CouponType::amount, 100, {kRice});
    }

    ReservedService& held() { return service<ReservedService>(); }

    // From the top: two coupons on tea, tea, a coupon on rice, rice.
    Cart fiveRows() {
        // Coupon rows start at index -1 and cartOf links them to the product row below, so the
        // order of this list decides which product a coupon discounts. Tea has quantity 2 so that
        // a lost quantity would show.
        return cartOf({couponRow("30000000000000001"), couponRow("30000000000000002"), row(kTea, 2),
                       couponRow("30000000000000003"), row(kRice)});
    }

    // The answer is false when nothing was stored, as for an empty cart; a database failure comes
    // out as an exception instead.
    bool hold(const Cart& cart, const std::optional<CustomerDto>& buyer) {
        return held().saveReservedData(cashier(), buyer, cart, posRow);
    }

    // The held cart as a restore reads it, left held: stopped before it takes
    // the cart, the restore rolls back whole.
    ReservedData readHeld() {
        // A type local to this function, so the catch below takes only this stop and a real
        // failure of the restore still reaches the test.
        struct Stopped {};
        ReservedData read;
        try {
            held().getReservedData([&](ReservedData& data) {
                // Copied out before the throw, because a restore that is stopped returns nothing.
                read = data;
                throw Stopped{};
            });
        } catch (const Stopped&) {}
        return read;
    }

    // A cart is spread over these three tables, so a leftover in one of them would mean a
    // half-removed cart.
    void expectNothingHeld() {
        EXPECT_EQ(count("reserved"), 0);
        EXPECT_EQ(count("reserved_product_link"), 0);
        EXPECT_EQ(count("reserved_coupon_links"), 0);
    }
};

// Expected text of fiveRows: a coupon is its code, then > and the index of its product row; a
// product is its code alone. Counting from 0, tea is row 2 and rice row 4, so the coupons read >2,
// >2 and >4.
const std::string kFiveRows = "30000000000000001>2 30000000000000002>2 " + kTea + " 30000000000000003>4 " + kRice;

TEST_F(ReservedServiceDbTest, HeldCartComesBackWithTheSameRowsAndIsThenGone) {
    ASSERT_TRUE(hold(fiveRows(), member()));

    const auto restored = held().getReservedData();
    EXPECT_EQ(describe(restored.rows), kFiveRows);
    EXPECT_TRUE(isRenumbered(restored.rows));
    // Checked apart from the text, which carries no quantities.
    EXPECT_EQ(restored.rows[2]->quantity(), 2);
    EXPECT_EQ(restored.cashier.userCodeRM, kCashierCode);
    ASSERT_TRUE(restored.member.has_value());
    EXPECT_EQ(restored.member->codeRM, kMember);
    expectNothingHeld();
    // The first restore used the held cart up, so a second one throws rather than returning an
    // empty cart.
    EXPECT_THROW(held().getReservedData(), NotFoundReservedException);
}

TEST_F(ReservedServiceDbTest, EmptyCartIsNotHeld) {
    EXPECT_FALSE(hold({}, member()));
    expectNothingHeld();
}

TEST_F(ReservedServiceDbTest, CartThatCannotBeHeldWholeLeavesNothing) {
    // Without the link table the cart's coupon rows cannot be stored, so anything written before
    // them has to be undone. The name is put back before the counting, since expectNothingHeld
    // reads this table too.
    sql("ALTER TABLE reserved_coupon_links RENAME TO reserved_coupon_links_away");
    EXPECT_THROW(hold(fiveRows(), member()), DatabaseError) << "a database failure is passed on as one";
    sql("ALTER TABLE reserved_coupon_links_away RENAME TO reserved_coupon_links");
    expectNothingHeld();
}

TEST_F(ReservedServiceDbTest, RowsComeBackAsThePricesThatWereHeld) {
    auto price = std::make_shared<StrategyProductDto>();
    price->productCodeRM = kSoap;
    price->newPriceRM = 300;
    // Soap costs 398 in the master and 300 by negotiation; the restore gives a plain row at 398.
    const auto negotiated = std::make_shared<const StrategyCartItemDto>(price, stocked(kSoap));
    // The third argument of row is yen taken off, so a negative one raises the price: rice becomes
    // 2000 - (-100) = 2100. No buyer is given, and the restored member must be empty as well.
    ASSERT_TRUE(hold(cartOf({row(kTea, 1, 50), negotiated, row(kRice, 1, -100)}), std::nullopt));

    const auto restored = held().getReservedData();
    ASSERT_EQ(restored.rows.size(), 3u);
    EXPECT_EQ(restored.rows[0]->kind(), CartItemKind::changedPrice);
    ASSERT_NE(restored.rows[0]->staffDiscount(), nullptr);
    EXPECT_EQ(restored.rows[0]->staffDiscount()->yen(), 50);
    EXPECT_EQ(restored.rows[1]->kind(), CartItemKind::plain) << "negotiated prices are applied again later";
    EXPECT_EQ(restored.rows[1]->priceNoTax(), 398);
    EXPECT_DOUBLE_EQ(restored.rows[2]->afterStaffDiscountPrice(), 2100.0) << "a raised price";
    EXPECT_FALSE(restored.member.has_value());
}

TEST_F(ReservedServiceDbTest, RestoredCartFollowsTheStockAndTheCouponsOfNow) {
    // Five pieces of tea, so that a stock of 3 falls below what is held.
    ASSERT_TRUE(hold(cartOf({couponRow("30000000000000001"), couponRow("30000000000000002"), row(kTea, 5),
                             couponRow("30000000000000003"), row(kRice), row(kSoap)}),
                     member()));
    struct Case {
        const char* what;
        std::vector<std::string> changes;
        std::string rows;
    };
    // Rows that drop out shift those below, so the expected indexes change. Without both tea
    // coupons, tea is row 0, the rice coupon row 1 and rice row 2, hence >2; with only coupon 41
    // gone, rice is row 3, hence >3. A product whose stock is 0, unknown or negative leaves
    // together with its coupons, while a coupon that is switched off, deleted or past its period
    // leaves its product in the cart.
    const Case cases[] = {
        {"as held", {}, kFiveRows + " " + kSoap},
        {"tea's stock below the held quantity",
         {"UPDATE products SET quantity = 3 WHERE id = 101"},
         kFiveRows + " " + kSoap},
        {"both tea coupons switched off",
         {"UPDATE coupons SET status = 2 WHERE id IN (41, 42)"},
         kTea + " 30000000000000003>2 " + kRice + " " + kSoap},
        {"rice out of stock, its coupon goes with it",
         {"UPDATE products SET quantity = 0 WHERE id = 102"},
         "30000000000000001>2 30000000000000002>2 " + kTea + " " + kSoap},
        {"rice's stock unknown and a tea coupon switched off",
         {"UPDATE products SET quantity = NULL WHERE id = 102", "UPDATE coupons SET status = 2 WHERE id = 42"},
         "30000000000000001>1 " + kTea + " " + kSoap},
        {"soap oversold", {"UPDATE products SET quantity = -2 WHERE id = 103"}, kFiveRows},
        {"the rice coupon's use period over",
         {"UPDATE coupons SET use_to_date = '2024-02-29 23:59:59' WHERE id = 43"},
         "30000000000000001>2 30000000000000002>2 " + kTea + " " + kRice + " " + kSoap},
        // Stored in Tokyo's wall-clock time; now is 09:00 there.
        {"the rice coupon's use period ended a minute ago",
         {"UPDATE coupons SET use_to_date = '2024-03-01 08:59:00' WHERE id = 43"},
         "30000000000000001>2 30000000000000002>2 " + kTea + " " + kRice + " " + kSoap},
        {"the rice coupon's use period began a minute ago",
         {"UPDATE coupons SET use_from_date = '2024-03-01 08:59:00' WHERE id = 43"},
         kFiveRows + " " + kSoap},
        {"a coupon deleted",
         {"DELETE FROM coupons WHERE id = 41"},
         "30000000000000002>1 " + kTea + " 30000000000000003>3 " + kRice + " " + kSoap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reads the same held cart: its changes and the stopped
        // restore roll back together.
        sql("BEGIN");
        for (const auto& change : c.changes) sql(change);
        const auto restored = readHeld();
        EXPECT_EQ(describe(restored.rows), c.rows);
        EXPECT_TRUE(isRenumbered(restored.rows));
        sql("ROLLBACK");
        // An assertion that ends the test, because the remaining cases need this same cart.
        ASSERT_EQ(count("reserved"), 1) << "still held";
    }
    // Outside the rolled-back cases, so this change lasts: 5 were held, 3 are in stock, and 3 come
    // back. The case with the same stock above compares only text, which would not show the
    // quantity.
    sql("UPDATE products SET quantity = 3 WHERE id = 101");
    const auto restored = held().getReservedData();
    EXPECT_EQ(restored.rows[2]->quantity(), 3) << "at most the stock";
}

TEST_F(ReservedServiceDbTest, HeldCouponComesBackOnceAsTheNewestCouponOfItsCode) {
    ASSERT_TRUE(hold(fiveRows(), member()));
    // The store server's codes are not unique: the first tea coupon's code
    // is stored again, with another value.
    coupon(90, "30000000000000001", CouponType::amount, 30, {kTea});

    const auto restored = held().getReservedData();
    EXPECT_EQ(describe(restored.rows), kFiveRows) << "no second discount";
    EXPECT_TRUE(isRenumbered(restored.rows));
    // Row 0 was held as coupon 41 worth 10 yen and comes back as coupon 90 worth 30, still as a
    // single row.
    const auto& restoredCoupon = *restored.rows[0]->asCouponCartItem()->coupon();
    EXPECT_EQ(restoredCoupon.id(), 90);
    EXPECT_EQ(restoredCoupon.discountAmount(), 30);
    EXPECT_EQ(registry.get<LocalCouponRepository>().getByCode("30000000000000001")->id(), 90) << "as at the scan";
}

TEST_F(ReservedServiceDbTest, HeldCartThatCannotBeReadWholeStaysHeld) {
    ASSERT_TRUE(hold(fiveRows(), member()));
    struct Case {
        const char* what;
        std::string breakIt, mendIt;
    };
    // Each table is needed for one part of the restore. A member who cannot be read is a failure
    // here, unlike a member who no longer exists, which the end of this test covers.
    const Case cases[] = {
        {"its coupon rows", "ALTER TABLE coupons RENAME TO coupons_away", "ALTER TABLE coupons_away RENAME TO coupons"},
        {"its member", "ALTER TABLE customers_rank_links RENAME TO links_away",
         "ALTER TABLE links_away RENAME TO customers_rank_links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sql(c.breakIt);
        EXPECT_ANY_THROW(held().getReservedData());
        sql(c.mendIt);
        EXPECT_EQ(count("reserved"), 1);
    }
    // Moves the cashier from id 5 to 6, so the held cart's cashier is no longer found. That fails
    // the restore and keeps the cart, and the id is put back for the last restore.
    sql("UPDATE up_users SET id = 6 WHERE id = 5");
    EXPECT_THROW(held().getReservedData(), NotFoundUserById);
    EXPECT_EQ(count("reserved"), 1);
    sql("UPDATE up_users SET id = 5 WHERE id = 6");

    sql("DELETE FROM customers WHERE id = 7");
    const auto restored = held().getReservedData();
    EXPECT_FALSE(restored.member.has_value()) << "a member deleted since comes back as none";
    EXPECT_EQ(describe(restored.rows), kFiveRows);
}

TEST_F(ReservedServiceDbTest, NewestHeldCartComesBackFirstAndLogoutThrowsOneAway) {
    ASSERT_TRUE(hold(cartOf({row(kTea)}), member()));
    ASSERT_TRUE(hold(cartOf({row(kRice)}), member()));
    ASSERT_TRUE(hold(cartOf({row(kSoap)}), member()));

    // The logout's part: the newest held cart of the register goes.
    held().clear(held().getNewestReserved(posRow.idRM));
    // Each of the three carts had one product row, so two rows left means exactly one cart went.
    EXPECT_EQ(count("reserved_product_link"), 2);

    // Soap, the newest, is gone, so the restores give rice and then tea, last held first.
    EXPECT_EQ(describe(held().getReservedData().rows), kRice);
    EXPECT_EQ(describe(held().getReservedData().rows), kTea);
    EXPECT_THROW(held().getNewestReserved(posRow.idRM), NotFoundReservedException);
}

TEST_F(ReservedServiceDbTest, ClearThatFailsIsOnlyLogged) {
    ASSERT_TRUE(hold(cartOf({row(kTea)}), member()));
    // Read before the rename, because finding the newest cart needs the table that is about to be
    // missing.
    const auto newest = held().getNewestReserved(posRow.idRM);
    sql("ALTER TABLE reserved RENAME TO reserved_away");
    EXPECT_NO_THROW(held().clear(newest));
    sql("ALTER TABLE reserved_away RENAME TO reserved");
    // The failed clear raised nothing, yet the cart is still there and can be restored later.
    EXPECT_EQ(count("reserved"), 1);
}

}  // namespace
}  // namespace pos
