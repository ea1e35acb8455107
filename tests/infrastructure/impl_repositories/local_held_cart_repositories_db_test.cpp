/*
 * Runs the header, product-row and coupon-row repositories for held carts against a real
 * PostgreSQL database seeded with two products and one coupon. A test stores a header first,
 * because the id the database gives it links the product and coupon rows, then reads the rows back
 * joined with the catalogue or counts what is left in the tables. The three repositories are built
 * from one registry, so a transaction opened on the fixture's access covers them together. The
 * later tests check how failures surface: some calls wrap the cause in an exception of their own,
 * while others let the database error through.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/core/database_error.h"
#include "domain/core/missing_register_id_error.h"
#include "domain/core/state_error.h"
#include "domain/repositories/add_list_reserved_product_link_exception.h"
#include "infrastructure/impl_repositories/local_reserved_coupon_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_product_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_repository_impl.h"
#include "infrastructure/impl_repositories/sales_db_fixture.h"
#include "support/log_capture.h"
#include "support/nested_cause.h"

namespace pos {
namespace {

const std::string kPos = "6f1c2a4e-0b7d-4c55-9a53-1e2f3a4b5c6d";
const std::string kOtherPos = "6f1c2a4e-0b7d-4c55-9a53-000000000002";

// The cashier is fixed at 5 so a test can check it on the stored header. The customer stays empty
// unless given, as for a sale without a member.
ReservedDto header(const std::string& pos, std::optional<int64_t> customer = std::nullopt) {
    ReservedDto r;
    r.cashierIdRM = 5;
    r.customerIdRM = customer;
    r.posIdRM = pos;
    return r;
}

// Passing std::nullopt as quantity stores a row with no quantity at all, which is different from
// leaving the argument out and getting 1.
ReservedProductLinkDto productRow(int64_t reservedId, int64_t productId, int64_t index,
                                  std::optional<int64_t> quantity = 1) {
    ReservedProductLinkDto l;
    l.reservedIdRM = reservedId;
    l.productIdRM = productId;
    l.indexRM = index;
    l.quantityRM = quantity;
    l.discountValueRM = 0;
    return l;
}

// The fields are filled by position, so a change in their order in the DTO must be followed here.
// The index is used for the first two.
ReservedCouponLinkDto couponRow(int64_t reservedId, std::string code, int64_t index, int64_t productIndex) {
    return ReservedCouponLinkDto{index, index, std::move(code), reservedId, productIndex};
}

class HeldCartRepositoriesTest : public test::SalesDbTest {
protected:
    // The base set-up comes first because sql() needs its database. The joins in the tests depend
    // on these rows: products 101 and 102 exist, and of the two coupon codes used below only the
    // one ending in 01 does.
    void SetUp() override {
        SalesDbTest::SetUp();
        sql("INSERT INTO products (id, code, name_full_size_14, price, tax_percentage) VALUES"
            " (101, '4901234567894', 'お茶', 150, 8), (102, '49123456', '洗剤', 398, 10)");
        sql("INSERT INTO coupons (id, code, name, discount_amount, is_multiple_use, applicable_products,"
            " applicable_stores, coupon_type, status) VALUES"
            " (1, '30000000000000001', '10%オフ', 10, false, '[\"4901234567894\"]', '[]', 1, 1)");
    }

    // The table name becomes part of the statement text, so pass only fixed names from the tests.
    int64_t count(const std::string& table) {
        return committed("SELECT count(*) AS n FROM " + table)[0]["n"].get<int64_t>();
    }

    LocalReservedRepositoryImpl held{registry};
    LocalReservedProductLinkRepositoryImpl products{registry};
    LocalReservedCouponLinkRepositoryImpl couponRows{registry};
};

// Two carts of one register and one of another show that get() picks the highest id within the
// register. Once the newer cart is removed, the older one is found again.
TEST_F(HeldCartRepositoriesTest, RegisterTakesUpItsNewestHeldCart) {
    const auto older = held.insert(header(kPos, 7));
    const auto other = held.insert(header(kOtherPos));
    const auto newer = held.insert(header(kPos));
    EXPECT_GT(newer.id(), older.id());
    EXPECT_EQ(older.customerIdRM, 7);
    EXPECT_EQ(older.cashierIdRM, 5);

    const auto found = held.get(kPos);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id(), newer.id());
    EXPECT_EQ(held.get(kOtherPos)->id(), other.id());
    // A register with no cart gives an empty optional, not an exception.
    EXPECT_FALSE(held.get("6f1c2a4e-0b7d-4c55-9a53-000000000009").has_value());

    held.remove(newer.id());
    EXPECT_EQ(held.get(kPos)->id(), older.id());
}

// An empty id and an absent one are refused alike. The count stays at 1, the valid cart stored
// first, so neither attempt left a row.
TEST_F(HeldCartRepositoriesTest, ACartWithoutItsRegisterIsNotHeldAndNoRegisterHasACart) {
    held.insert(header(kPos));
    for (const std::optional<std::string>& pos : {std::optional<std::string>(""), std::optional<std::string>()}) {
        ReservedDto cart = header(kPos);
        cart.posIdRM = pos;
        EXPECT_THROW(held.insert(cart), MissingRegisterIdError);
    }
    EXPECT_EQ(count("reserved"), 1);
    EXPECT_FALSE(held.get("").has_value());
}

TEST_F(HeldCartRepositoriesTest, HeaderThatWasNotStoredIsAFailure) {
    // A row already holds the id the sequence hands out next.
    sql("INSERT INTO reserved (id, cashier_id, pos_id) VALUES (1, 9, $1)", {kOtherPos});
    // A row inserted with an explicit id does not move the sequence, so this insert also draws 1
    // and collides. The caller must get an exception and not a header that was never stored.
    EXPECT_THROW(held.insert(header(kPos)), StateError);
    EXPECT_FALSE(held.get(kPos).has_value());
}

// Both carts own product and coupon rows, so a remove() that cleared too much or too little would
// show. Of three product rows and two coupon rows, one of each must remain, those of the kept
// cart.
TEST_F(HeldCartRepositoriesTest, RemovingAHeldCartRemovesItsRows) {
    const auto cart = held.insert(header(kPos));
    const auto kept = held.insert(header(kOtherPos));
    products.addAll({productRow(cart.id(), 101, 1), productRow(cart.id(), 102, 3), productRow(kept.id(), 101, 0)});
    couponRows.insert(
        {couponRow(cart.id(), "30000000000000001", 0, 1), couponRow(kept.id(), "30000000000000001", 1, 0)});

    held.remove(cart.id());
    EXPECT_EQ(count("reserved"), 1);
    EXPECT_EQ(count("reserved_product_link"), 1);
    EXPECT_EQ(count("reserved_coupon_links"), 1);
    EXPECT_EQ(products.findOnJoinReservedAndProductByReservedId(kept.id()).size(), 1u);
    EXPECT_NO_THROW(held.remove(cart.id())) << "a held cart already taken up";
}

// The reserved row and the product both have an id, so the joined JSON carries prefixed names
// beside the plain ones. The test fixes which table wins the plain name.
TEST_F(HeldCartRepositoriesTest, ProductRowsComeBackWithTheirProductsUnderTheirOwnNames) {
    const auto cart = held.insert(header(kPos));
    const auto stored =
        products.addAll({productRow(cart.id(), 101, 1, 3), productRow(cart.id(), 102, 4, std::nullopt)});
    ASSERT_EQ(stored.size(), 2u);
    // This relies on addAll returning the rows in the order they were passed, tea first.
    const auto teaRowId = stored[0].id();

    auto rows = products.findOnJoinReservedAndProductByReservedId(cart.id());
    ASSERT_EQ(rows.size(), 2u);
    // Sorting by index here keeps the test independent of the order in which the join returns its
    // rows.
    std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) { return a["rpl.index"] < b["rpl.index"]; });
    const auto& tea = rows[0];
    EXPECT_EQ(tea["id"], teaRowId) << "the plain id is the row's";
    EXPECT_EQ(tea["rpl.id"], teaRowId);
    EXPECT_EQ(tea["quantity"], 3) << "the plain quantity is the row's";
    EXPECT_EQ(tea["p.id"], 101);
    EXPECT_EQ(tea["p.code"], "4901234567894");
    EXPECT_EQ(tea["p.tax_percentage"], 8);
    EXPECT_EQ(tea["price"], 150);
    EXPECT_EQ(tea["pos_id"], kPos);

    // The DTO must take its id from the reserved row. Reading the product's id instead would give
    // 102.
    const auto read = fromJson<JoinTableReservedProductLinkDto>(rows[1]);
    EXPECT_EQ(read.id(), stored[1].id());
    EXPECT_EQ(read.indexRM, 4);
    EXPECT_EQ(read.quantity(), 1) << "a row stored without a quantity holds one item";
    EXPECT_EQ(read.productIdRM, 102);

    // A product deleted since the cart was held drops out.
    sql("DELETE FROM products WHERE id = 102");
    // The join needs a matching product, so of the cart's two rows only the one for 101 comes
    // back.
    EXPECT_EQ(products.findOnJoinReservedAndProductByReservedId(cart.id()).size(), 1u);
    EXPECT_TRUE(products.findOnJoinReservedAndProductByReservedId(cart.id() + 100).empty());
}

// Unlike the product join, the plain id here belongs to the coupon and the link row's own values
// are found only under the rcp. prefix. That is why the same JSON can be read as a CouponDto
// further down.
TEST_F(HeldCartRepositoriesTest, CouponRowsComeBackWithTheirCouponsWhileTheCouponExists) {
    const auto cart = held.insert(header(kPos));
    const auto stored = couponRows.insert(
        {couponRow(cart.id(), "30000000000000001", 0, 1), couponRow(cart.id(), "30000000000000099", 2, 3)});
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_NE(stored[0].idRM, stored[1].idRM) << "the database gives the ids";

    const auto rows = couponRows.getByReservedIdJoinWithCouponTable(cart.id());
    ASSERT_EQ(rows.size(), 1u) << "a coupon no longer stored drops out";
    EXPECT_EQ(rows[0]["rcp.reserved_id"], cart.id());
    EXPECT_EQ(rows[0]["rcp.index"], 0);
    EXPECT_EQ(rows[0]["rcp.product_item_index"], 1);
    EXPECT_EQ(rows[0]["rcp.id"], stored[0].idRM);
    EXPECT_EQ(rows[0]["id"], 1) << "the plain id is the coupon's";
    EXPECT_EQ(rows[0]["code"], "30000000000000001");
    EXPECT_EQ(fromJson<CouponDto>(rows[0]).discountAmountRM, 10);

    EXPECT_TRUE(couponRows.getByReservedIdJoinWithCouponTable(cart.id() + 100).empty());
}

// In the second case the first row is valid and the next names a cart id one past the only one. A
// count of zero therefore proves that the good row was undone with the bad one.
TEST_F(HeldCartRepositoriesTest, FailedProductRowsStoreNothingAndAreAddListReservedProductLinkException) {
    const auto cart = held.insert(header(kPos));
    struct Case {
        const char* what;
        std::vector<ReservedProductLinkDto> rows;
        std::function<bool(const std::exception_ptr&)> isCause;  // kept inside the rows' failure
    };
    const std::vector<Case> cases = {
        {"no rows", {}, test::holds<StateError>},
        {"a row of a held cart that does not exist",
         {productRow(cart.id(), 101, 0), productRow(cart.id() + 1, 102, 1)},
         test::holds<DatabaseError>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambda must fail with the rows' own exception, and the predicate then looks at the
        // type of the cause nested inside it.
        EXPECT_TRUE(
            c.isCause(test::nestedCauseOf<AddListReservedProductLinkException>([&] { products.addAll(c.rows); })));
        EXPECT_EQ(count("reserved_product_link"), 0);
    }

    // The capture has to start before the call to see its statements. An empty coupon list is a
    // normal case and returns empty, while an empty product list is an error.
    test::LogCapture log;
    EXPECT_TRUE(couponRows.insert({}).empty());
    EXPECT_EQ(log.text().find("query: "), std::string::npos) << "no coupon rows, no statement";
}

// The bad product row comes last in the first unit, after the header and coupon row were written,
// so the rollback has something to undo.
TEST_F(HeldCartRepositoriesTest, CartHeldAsOneUnitIsStoredWholeOrNotAtAll) {
    EXPECT_THROW(access().transaction([&] {
        const auto cart = held.insert(header(kPos));
        couponRows.insert({couponRow(cart.id(), "30000000000000001", 0, 1)});
        products.addAll({productRow(cart.id(), 101, 1), productRow(cart.id() + 1, 102, 2)});
    }),
                 AddListReservedProductLinkException);
    EXPECT_EQ(count("reserved"), 0);
    EXPECT_EQ(count("reserved_coupon_links"), 0);
    EXPECT_FALSE(held.get(kPos).has_value());

    // The same steps with valid rows commit, on the same access that has just rolled back.
    access().transaction([&] {
        const auto cart = held.insert(header(kPos));
        products.addAll({productRow(cart.id(), 101, 1)});
        couponRows.insert({couponRow(cart.id(), "30000000000000001", 0, 1)});
    });
    EXPECT_EQ(count("reserved"), 1);
    EXPECT_EQ(count("reserved_product_link"), 1);
    EXPECT_EQ(count("reserved_coupon_links"), 1);
}

// The cart is stored while the database is still up, so that remove and the row queries have an id
// to use. Adding product rows is not in the list because it wraps its failures.
TEST_F(HeldCartRepositoriesTest, DatabaseFailuresReachTheCallerUnchanged) {
    const auto cart = held.insert(header(kPos));
    // Each call meets a database that has gone away.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"insert", [&] { held.insert(header(kPos)); }},
        {"get", [&] { held.get(kPos); }},
        {"remove", [&] { held.remove(cart.id()); }},
        {"product rows", [&] { products.findOnJoinReservedAndProductByReservedId(cart.id()); }},
        {"coupon rows insert", [&] { couponRows.insert({couponRow(cart.id(), "30000000000000001", 0, 1)}); }},
        {"coupon rows", [&] { couponRows.getByReservedIdJoinWithCouponTable(cart.id()); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        // The outage is made afresh for each call and ended after it, so every entry meets the
        // failure by itself.
        databaseAway();
        EXPECT_THROW(call(), DatabaseConnectError);
        databaseBack();
    }
}

}  // namespace
}  // namespace pos
