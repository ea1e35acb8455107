/*
 * Checks how a held cart is turned into database rows and read back: its header, its product lines
 * and its coupon links. A cart row becomes a line through `fromCartItem`, and `toJson` gives its
 * columns. Rows joined from several tables are covered too; there a plain name such as `id` may
 * belong to another table, so the joined types look for their own values under prefixed names like
 * `r.id` and `rpl.index`. `fromJoinedRow` also builds the product from the same row, after which
 * the line can be priced again as a cart item.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../domain/pricing/cart_fixtures.h"
#include "domain/dtos/reserved_coupon_link_dto.h"
#include "domain/dtos/reserved_dto.h"
#include "domain/dtos/reserved_product_link_dto.h"

namespace pos {
namespace {

TEST(ReservedDto, HeaderWithoutIdAnswersMinusOne) {
    const auto header = fromJson<ReservedDto>(Json{{"customer_id", nullptr}, {"cashier_id", 4}, {"pos_id", "p-1"}});
    // The -1 is just the answer of `id()` for a header without an id. The written row below holds
    // null, so -1 does not get stored as if it were a key.
    EXPECT_EQ(header.id(), -1);
    EXPECT_EQ(header.customerIdRM, std::nullopt);
    EXPECT_EQ(fields<ReservedDto>(),
              (std::vector<std::string>{"id", "customer_id", "cashier_id", "pos_id", "request_key"}));
    EXPECT_EQ(toJson(header).dump(),
              R"({"id":null,"customer_id":null,"cashier_id":4,"pos_id":"p-1","request_key":null})");
    // `entries` gives the columns as pairs in the order of `fields`, so index 2 is the third
    // column.
    EXPECT_EQ(entries(header)[2].first, "cashier_id");
}

TEST(JoinTableReservedDto, TakesItsIdFromTheJoinedHeaderColumn) {
    const Json row = {{"id", 99}, {"r.id", 12}, {"customer_id", 5}, {"cashier_id", 4}, {"pos_id", "p-1"}};
    const auto header = fromJson<JoinTableReservedDto>(row);
    EXPECT_EQ(header.id(), 12) << "the plain id of the joined row belongs to another table";
    // The joined form puts its id last, under `r.id`, and leaves out `request_key`.
    EXPECT_EQ(fields<JoinTableReservedDto>(),
              (std::vector<std::string>{"customer_id", "cashier_id", "pos_id", "r.id"}));
    EXPECT_EQ(toJson(header).dump(), R"({"customer_id":5,"cashier_id":4,"pos_id":"p-1","r.id":12})");
    EXPECT_EQ(fromJson<JoinTableReservedDto>(Json{{"cashier_id", 4}}).id(), -1);
}

Json productLineRow() {
    // A price rise is held as a negative discount: -200 with a new price of 1200 means that the
    // item cost 1000.
    return Json{{"id", 30},          {"index", 2},    {"reserved_id", 12},
                {"product_id", 501}, {"quantity", 3}, {"discount_value", -200},
                {"new_price", 1200}};
}

TEST(ReservedProductLinkDto, ReadsAndWritesALine) {
    const auto line = fromJson<ReservedProductLinkDto>(productLineRow());
    EXPECT_EQ(line.id(), 30);
    EXPECT_EQ(line.discountValueRM, -200);
    EXPECT_EQ(line.newPriceRM, 1200.0);
    // The new price is held as a double, so the integer 1200 of the row is written as 1200.0,
    // while the discount stays an integer.
    EXPECT_EQ(
        toJson(line).dump(),
        R"({"id":30,"index":2,"reserved_id":12,"product_id":501,"quantity":3,"discount_value":-200,"new_price":1200.0})");

    // The opposite case, a price cut: the discount is positive and there is no new price. With the
    // id removed as well, it looks like a line that has not been stored yet.
    Json lowered = productLineRow();
    lowered.erase("id");
    lowered["discount_value"] = 200;
    lowered["new_price"] = nullptr;
    const auto unstored = fromJson<ReservedProductLinkDto>(lowered);
    EXPECT_EQ(unstored.id(), -1);
    EXPECT_TRUE(toJson(unstored)["new_price"].is_null());
}

TEST(ReservedProductLinkDto, LinesWithoutTheirRequiredColumnsFailToRead) {
    for (const char* key : {"index", "product_id", "reserved_id"}) {
        SCOPED_TRACE(key);
        Json row = productLineRow();
        row.erase(key);
        EXPECT_THROW(fromJson<ReservedProductLinkDto>(row), RecordTypeError);
    }
    Json joined = {{"rpl.index", 1}, {"product_id", 501}, {"reserved_id", 12}};
    // Shows that these three columns are enough, so each failure in the loop below comes from the
    // one column removed.
    EXPECT_NO_THROW(fromJson<JoinTableReservedProductLinkDto>(joined));
    for (const char* key : {"rpl.index", "product_id", "reserved_id"}) {
        SCOPED_TRACE(key);
        Json row = joined;
        row.erase(key);
        row["index"] = 1;  // the joined row's plain columns never stand in
        EXPECT_THROW(fromJson<JoinTableReservedProductLinkDto>(row), RecordTypeError);
    }
}

TEST(JoinTableReservedProductLinkDto, ReadsTheLineFromTheRplColumns) {
    // The plain `id`, `index` and `quantity` are decoys with values that differ from the line's
    // own. `rpl.quantity` is left out, so the expected quantity of 1 is the default and the 40
    // must not be picked up.
    const Json row = {{"id", 501},
                      {"index", 99},
                      {"quantity", 40},
                      {"rpl.id", 7},
                      {"rpl.index", 3},
                      {"reserved_id", 12},
                      {"product_id", 501},
                      {"discount_value", 0},
                      {"new_price", nullptr},
                      {"p.name", "ミネラル水"}};
    const auto line = fromJson<JoinTableReservedProductLinkDto>(row);
    EXPECT_EQ(line.id(), 7);
    EXPECT_EQ(line.indexRM, 3);
    EXPECT_EQ(line.quantity(), 1);
    EXPECT_EQ(fields<JoinTableReservedProductLinkDto>(),
              (std::vector<std::string>{"reserved_id", "product_id", "discount_value", "new_price", "rpl.index",
                                        "rpl.id", "rpl.quantity"}));
    EXPECT_EQ(
        toJson(line).dump(),
        R"({"reserved_id":12,"product_id":501,"discount_value":0,"new_price":null,"rpl.index":3,"rpl.id":7,"rpl.quantity":1})");

    // Written in the plain line's form, the joined line keeps its own id and quantity.
    const Json plain = toJson(static_cast<const ReservedProductLinkDto&>(line));
    // The cast to the base type selects the plain column names. The values must still be those of
    // the joined line: id 7 and the default quantity 1.
    EXPECT_EQ(plain["id"], 7);
    EXPECT_EQ(plain["quantity"], 1);
    EXPECT_EQ(plain["index"], 3);

    // A joined line built in memory without a quantity holds one item in both forms.
    JoinTableReservedProductLinkDto built;
    built.idRM = 7;
    built.indexRM = 3;
    EXPECT_EQ(built.quantity(), 1);
    EXPECT_EQ(toJson(built)["rpl.quantity"], 1);
    const Json builtPlain = toJson(static_cast<const ReservedProductLinkDto&>(built));
    EXPECT_EQ(builtPlain["quantity"], 1);
    EXPECT_EQ(builtPlain["id"], 7);

    // When `rpl.quantity` is present it is used, and the plain `quantity` of 40 is still ignored.
    Json counted = row;
    counted["rpl.quantity"] = 4;
    EXPECT_EQ(fromJson<JoinTableReservedProductLinkDto>(counted).quantity(), 4);
}

TEST(ReservedProductLinkDto, HoldsACartRowWithItsPriceChange) {
    struct Case {
        const char* name;
        CartItem row;
        int64_t discountValue;
        std::optional<double> newPrice;
    };
    auto water = testing::product(1000, 8);
    // The product is shared as const, so the constness is cast away to give it the id that
    // `productIdRM` is compared with.
    std::const_pointer_cast<ProductDto>(water)->idRM = 501;
    // The two columns together tell the kinds of change apart. A rise stores both, 1000 - (-200) =
    // 1200, while a cut stores the discount alone. A change to the same price stores 0 with
    // 1000.0, which keeps it distinct from a row never changed, 0 with no new price. A negotiated
    // price stores 0 with the price itself.
    const Case cases[] = {
        {"raised from 1000 to 1200", testing::changed(water, -200, 3), -200, 1200.0},
        {"lowered to 800", testing::changed(water, 200, 3), 200, std::nullopt},
        {"changed to the same price", testing::changed(water, 0, 3), 0, 1000.0},
        {"never changed", testing::plain(water, 3), 0, std::nullopt},
        {"negotiated at 800", testing::strategy(800, water, 3), 0, 800.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The id of the cart row becomes the index of the line, so it is set to a value that the
        // check can recognise.
        const CartItem row = c.row->copyWith({.id = 2});
        const auto line = ReservedProductLinkDto::fromCartItem(*row, 12);
        EXPECT_EQ(line.discountValueRM, c.discountValue);
        EXPECT_EQ(line.newPriceRM, c.newPrice);
        EXPECT_EQ(line.indexRM, 2);
        EXPECT_EQ(line.reservedIdRM, 12);
        EXPECT_EQ(line.productIdRM, 501);
        EXPECT_EQ(line.quantityRM, 3);
        EXPECT_EQ(line.id(), -1) << "the database assigns the id";
    }
    const Json raised =
        toJson(ReservedProductLinkDto::fromCartItem(*testing::changed(water, -200)->copyWith({.id = 0}), 12));
    EXPECT_EQ(raised["discount_value"], -200);
    EXPECT_EQ(raised["new_price"], 1200.0);
    // An id still to be assigned is written as null, not as the -1 that `id()` answers.
    EXPECT_TRUE(raised["id"].is_null());
}

Json joinedRow() {
    // The first four columns are decoys under plain names, such as an `id` of 9999 and a tax of 0.
    // The line's values are under `rpl.` and the product's id, code and tax under `p.`, while
    // `price` and the names have no prefix. A reader that takes a plain name for a prefixed one
    // gives a visibly wrong value.
    return Json{{"id", 9999},
                {"code", "not the product's"},
                {"tax_percentage", 0},
                {"index", 99},
                {"rpl.id", 7},
                {"rpl.index", 3},
                {"rpl.quantity", 2},
                {"reserved_id", 12},
                {"product_id", 501},
                {"discount_value", -200},
                {"new_price", 1200},
                {"p.id", 501},
                {"p.code", "4901234567894"},
                {"p.tax_percentage", 8},
                {"price", 1000},
                {"name_full_size_14", "ミネラル水"},
                {"name_full_size_25", "ミネラルウォーター 2L"},
                {"is_pharma_self_medication", false}};
}

TEST(JoinTableReservedProductLinkDto, ReadsTheProductFromTheSameRow) {
    const auto line = JoinTableReservedProductLinkDto::fromJoinedRow(joinedRow());
    EXPECT_EQ(line.id(), 7);
    EXPECT_EQ(line.indexRM, 3);
    EXPECT_EQ(line.quantity(), 2);
    EXPECT_EQ(line.discountValueRM, -200);
    // Ends the test here if there is no product, because the checks that follow dereference the
    // pointer.
    ASSERT_NE(line.productRM, nullptr);
    EXPECT_EQ(line.productRM->id(), 501);
    EXPECT_EQ(line.productRM->code(), "4901234567894");
    EXPECT_EQ(line.productRM->taxPercentage(), 8);
    EXPECT_EQ(line.productRM->price(), 1000);
    EXPECT_EQ(line.productRM->name14(), "ミネラル水");

    // The restored row prices like the held one.
    const ChangedPriceCartItemDto restored(
        line.productRM, CartItemValues{.idRM = line.indexRM,
                                       .quantityRM = line.quantity(),
                                       .staffDiscountRM = StaffDiscountDto::fromYen(*line.discountValueRM)});
    // The price is worked out again from the product and the stored discount: 1000 - (-200) =
    // 1200, which must agree with the stored new price.
    EXPECT_DOUBLE_EQ(restored.afterStaffDiscountPrice(), 1200.0);
    EXPECT_EQ(restored.newPrice(), line.newPriceRM);

    // Plain `fromJson` leaves the product empty even when the row has its columns; `fromJoinedRow`
    // is the call that fills it.
    EXPECT_EQ(fromJson<JoinTableReservedProductLinkDto>(joinedRow()).productRM, nullptr);
}

TEST(JoinTableReservedProductLinkDto, ProductsStockIsItsOwnNotTheLinesQuantity) {
    struct Case {
        const char* what;
        // Two levels of "nothing": an empty optional leaves the column out of the row, while a
        // JSON null puts the column in without a value.
        std::optional<Json> stock;
        std::optional<int64_t> read;
    };
    // If `p.quantity` is in the row it decides, even when it is null. The plain `quantity`, here
    // 2, is read as the stock only when the prefixed column is missing altogether.
    const Case cases[] = {
        {"the product's stock", Json(40), 40},
        {"no stock stored", Json(nullptr), std::nullopt},
        {"a row without the product's stock", std::nullopt, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json row = joinedRow();
        row["quantity"] = 2;  // the plain name holds the line's quantity
        if (c.stock) row["p.quantity"] = *c.stock;
        EXPECT_EQ(JoinTableReservedProductLinkDto::fromJoinedRow(row).productRM->quantity(), c.read);
    }
    Json row = joinedRow();
    row["p.quantity"] = "40";
    // Stock given as text is an error and does not fall back to the plain column.
    EXPECT_THROW(JoinTableReservedProductLinkDto::fromJoinedRow(row), RecordTypeError);
}

TEST(JoinTableReservedProductLinkDto, AProductColumnThatDoesNotReadFailsTheRow) {
    struct Case {
        const char* key;
        Json value;
    };
    // Values are not converted between JSON types: numbers as text and 1 in place of a boolean are
    // refused, as is a null line index.
    const Case cases[] = {
        {"price", "1000"}, {"p.tax_percentage", "8"}, {"is_pharma_self_medication", 1}, {"rpl.index", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Json row = joinedRow();
        row[c.key] = c.value;
        // A bad product column fails the whole read; no line without its product is returned.
        EXPECT_THROW(JoinTableReservedProductLinkDto::fromJoinedRow(row), RecordTypeError);
    }
}

TEST(ReservedCouponLinkDto, EveryValueIsRequired) {
    const Json row = {
        {"id", 1}, {"index", 1}, {"coupon_code", "CP0000000000000A1"}, {"reserved_id", 12}, {"product_item_index", 2}};
    const auto link = fromJson<ReservedCouponLinkDto>(row);
    EXPECT_EQ(link.productItemIndexRM, 2);
    // Nothing is filled in or reshaped, so the written row equals the one that was read.
    EXPECT_EQ(toJson(link), row);
    EXPECT_EQ(fields<ReservedCouponLinkDto>(),
              (std::vector<std::string>{"id", "index", "coupon_code", "reserved_id", "product_item_index"}));
    for (const auto& [key, value] : row.items()) {
        SCOPED_TRACE(key);
        // The key is removed from a copy, which leaves the row being iterated over unchanged.
        Json missing = row;
        missing.erase(key);
        EXPECT_THROW(fromJson<ReservedCouponLinkDto>(missing), RecordTypeError);
    }
}

}  // namespace
}  // namespace pos
