/*
 * Checks the cart rows of the register and their stored order-detail forms: plain, changed price,
 * negotiated price and coupon. Most tests are tables that hold rows as CartItem and call the same
 * members on each kind, so a difference in the result comes from the kind of row and the values it
 * was built with. Products, discounts and negotiated prices are shared records, and equality and
 * copyWith are tested on whether they keep pointing to the very same record. Further tests cover
 * prices, table cells and log texts.
 */
#include "domain/dtos/cart_item_dto.h"

#include <gtest/gtest.h>

#include "domain/core/null_value_error.h"
#include "domain/dtos/detail_product_dto.h"
#include "domain/dtos/order_detail_cart_item_dto.h"
#include "domain/dtos/order_detail_coupon_cart_item_dto.h"
#include "domain/dtos/order_detail_strategy_cart_item_dto.h"
#include "domain/pricing/cart_fixtures.h"

namespace pos {
namespace {

using namespace pos::testing;

// Gives price and sellPrice separately because stored lines take their selling price from the
// product. The code and name given here turn up again in the table cells of a stored line.
std::shared_ptr<const ProductDto> detailProduct(int64_t price, int64_t sellPrice) {
    return std::make_shared<const DetailProductDto>(DetailProductDto::Values{
        .code = "4901234567894", .name25 = "明細", .price = price, .sellPrice = sellPrice, .taxPercentage = 10});
}

TEST(CartRows, DefaultsAndStoredForm) {
    // A row built from a product alone has id -1 and quantity 1. The id is written under the key
    // index, and neither the product nor the staff discount is part of the stored form.
    const CartItemDto row(product(1000, 10));
    EXPECT_EQ(row.id(), -1);
    EXPECT_EQ(row.quantity(), 1);
    EXPECT_EQ(row.staffDiscount(), nullptr);
    EXPECT_EQ(row.toJson().dump(), R"({"index":-1,"quantity":1,"order_uuid":null})");

    const OrderDetailCartItemDto stored(detailProduct(500, 450), "0b6c...", CartItemValues{.idRM = 3, .quantityRM = 2});
    EXPECT_EQ(stored.toJson().dump(), R"({"index":3,"quantity":2,"order_uuid":"0b6c..."})");
    // An empty sale id is still a value and must not turn into an absent one.
    EXPECT_EQ(OrderDetailCartItemDto(detailProduct(500, 450), "").orderUuid(), std::optional<std::string>(""));

    // A coupon row has no real product but still answers product() with a stand-alone one of id -1
    // and price 0. Callers that read prices or tax from every row therefore get zeros here.
    const CouponCartItemDto couponRow(4, percent(10), CartItemValues{.idRM = 2});
    EXPECT_EQ(couponRow.toJson().dump(), R"({"index":2,"quantity":1,"order_uuid":null})");
    EXPECT_EQ(couponRow.product()->id(), -1);
    EXPECT_EQ(couponRow.product()->price(), 0);
    EXPECT_EQ(couponRow.taxPercentage(), 0);
    EXPECT_EQ(couponRow.afterStaffDiscountPrice(), 0.0);
    EXPECT_EQ(couponRow.name(), "");
    // Compares pointers, not contents: two coupon rows must not share one product record.
    EXPECT_NE(CouponCartItemDto(4, percent(10)).product(), couponRow.product()) << "each coupon row has its own";
}

TEST(CartRows, PriceMembersFollowTheStaffDiscount) {
    // afterStaffDiscount, changedPriceBeforeTax and priceNoTax are three different prices. The
    // first applies the staff discount to the row's own price, the second applies it to the
    // product's price, and the third leaves it out.
    struct Case {
        const char* name;
        CartItem row;
        double afterStaffDiscount;
        int64_t staffDiscountValue;
        std::optional<double> newPrice;
        int64_t changedPriceBeforeTax;
        int64_t priceNoTax;
    };
    // A positive discount lowers the price and a negative one raises it: 1000 with -200 gives
    // 1200. Only a reduction counts in staffDiscountValue, and a lowered price leaves newPrice
    // empty while a change of 0 still sets it. For the price of 800 less 100, the price after
    // discount is 800 - 100 = 700, but changedPriceBeforeTax starts from the product and gives
    // 1000 - 100 = 900. A raise of 50 leaves the negotiated 800 alone yet still gives 1050 there.
    const Case cases[] = {
        {"no change", plain(product(1000, 10)), 1000.0, 0, std::nullopt, 1000, 1000},
        {"raised by 200", changed(product(1000, 10), -200), 1200.0, 0, 1200.0, 1200, 1000},
        {"lowered by 200", changed(product(1000, 10), 200), 800.0, 200, std::nullopt, 800, 1000},
        {"changed by 0", changed(product(1000, 10), 0), 1000.0, 0, 1000.0, 1000, 1000},
        {"negotiated 800", strategy(800, product(1000, 10)), 800.0, 0, 800.0, 1000, 800},
        {"negotiated 800 less 100", strategy(800, product(1000, 10), 1, 100), 700.0, 100, 800.0, 900, 800},
        {"negotiated 800, raise ignored", strategy(800, product(1000, 10), 1, -50), 800.0, 0, 800.0, 1050, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.row->afterStaffDiscountPrice(), c.afterStaffDiscount);
        EXPECT_EQ(c.row->staffDiscountValue(), c.staffDiscountValue);
        EXPECT_EQ(c.row->newPrice(), c.newPrice);
        EXPECT_EQ(c.row->changedPriceBeforeTax(), c.changedPriceBeforeTax);
        EXPECT_EQ(c.row->priceNoTax(), c.priceNoTax);
    }
}

TEST(CartRows, SellPriceOnlyWhereTheRowKnowsOne) {
    // A negotiated row answers with the agreed price. Once stored, the line answers with the
    // product's selling price instead: 650 below, although 700 was negotiated.
    EXPECT_EQ(strategy(800, product(1000, 10))->sellPrice(), 800);
    EXPECT_EQ(OrderDetailCartItemDto(detailProduct(500, 450), "u").sellPrice(), 450);
    EXPECT_EQ(OrderDetailStrategyCartItemDto(negotiated(700), detailProduct(1000, 650), "u").sellPrice(), 650);
    EXPECT_EQ(OrderDetailCouponCartItemDto(0, percent(10)).sellPrice(), 0);
    // These kinds throw instead of returning a guess, so code that walks a mixed cart cannot call
    // sellPrice() on every row. The stored coupon above does answer, with 0.
    EXPECT_THROW(plain(product(1000, 10))->sellPrice(), UnsupportedError);
    EXPECT_THROW(changed(product(1000, 10), 100)->sellPrice(), UnsupportedError);
    EXPECT_THROW(couponFor(0, percent(10))->sellPrice(), UnsupportedError);
}

TEST(CartRows, EqualityComparesKindValuesAndTheSharedRecords) {
    // Two products with equal contents but separate records. They are what tells comparison by
    // record apart from comparison by value.
    const auto shared = product(1000, 10);
    const auto twin = product(1000, 10);
    const auto discount = StaffDiscountDto::fromYen(100);
    const auto price = negotiated(800);
    const auto row = [](CartItem r) { return r; };
    // Builds a new row on each call, so a match in the table never comes from comparing a row
    // object with itself.
    const auto at = [&](const std::shared_ptr<const ProductDto>& p, std::shared_ptr<const DiscountDto> d = nullptr) {
        return std::make_shared<const CartItemDto>(p, CartItemValues{.idRM = 1, .staffDiscountRM = std::move(d)});
    };
    const auto couponRow = std::make_shared<const CouponCartItemDto>(3, percent(10), CartItemValues{.idRM = 2});
    struct Case {
        const char* name;
        CartItem a, b;
        bool equal;
    };
    // Rows are equal only if they are of the same kind, have the same id and quantity, and point
    // to the same product, discount and negotiated-price records. Equal contents in another record
    // are not enough: two discounts of 100 yen built separately make the rows differ. Stored lines
    // also compare the sale id. Coupon rows are the exception in that the row they are linked to,
    // 3 or 9 here, does not count.
    const Case cases[] = {
        {"same product record", at(shared), at(shared), true},
        {"equal values, other product record", at(shared), at(twin), false},
        {"other id", at(shared), row(at(shared)->copyWith({.id = 2})), false},
        {"other quantity", at(shared), row(at(shared)->copyWith({.quantity = 2})), false},
        {"same discount record", at(shared, discount), at(shared, discount), true},
        {"equal discount, other record", at(shared, discount), at(shared, StaffDiscountDto::fromYen(100)), false},
        {"changed price is not plain", at(shared),
         std::make_shared<const ChangedPriceCartItemDto>(shared, CartItemValues{.idRM = 1}), false},
        {"same negotiated record",
         std::make_shared<const StrategyCartItemDto>(price, shared, CartItemValues{.idRM = 1}),
         std::make_shared<const StrategyCartItemDto>(price, shared, CartItemValues{.idRM = 1}), true},
        {"other negotiated record",
         std::make_shared<const StrategyCartItemDto>(price, shared, CartItemValues{.idRM = 1}),
         std::make_shared<const StrategyCartItemDto>(negotiated(800), shared, CartItemValues{.idRM = 1}), false},
        {"coupon rows ignore their link", couponRow, couponRow->copyWith({.cartItemId = 9}), true},
        {"stored lines of two sales",
         std::make_shared<const OrderDetailCartItemDto>(shared, "sale-1", CartItemValues{.idRM = 1}),
         std::make_shared<const OrderDetailCartItemDto>(shared, "sale-2", CartItemValues{.idRM = 1}), false},
        {"stored line and a row built at the register",
         std::make_shared<const OrderDetailCartItemDto>(shared, "", CartItemValues{.idRM = 1}), at(shared), false},
        {"two absent ids agree", std::make_shared<const CartItemDto>(shared, CartItemValues{.idRM = std::nullopt}),
         std::make_shared<const CartItemDto>(shared, CartItemValues{.idRM = std::nullopt}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tested in both directions because rows of different kinds may take different comparison
        // paths, and the answer must not depend on which side is on the left.
        EXPECT_EQ(*c.a == *c.b, c.equal);
        EXPECT_EQ(*c.b == *c.a, c.equal);
        // Equal rows must have equal hashes for hashed containers to work. Nothing is asked of
        // unequal rows, since their hashes may collide.
        if (c.equal) {
            EXPECT_EQ(c.a->hash(), c.b->hash());
        }
    }
}

TEST(CartRows, CopyWithKeepsTheKindAndEverythingNotGiven) {
    const auto discount = StaffDiscountDto::fromYen(150);
    // The id is 0 on purpose: a copy that treated 0 as "not given" would lose it.
    const auto changedRow = std::make_shared<const ChangedPriceCartItemDto>(
        product(1000, 10), CartItemValues{.idRM = 0, .staffDiscountRM = discount});
    const auto copy = changedRow->copyWith({.quantity = 4});
    EXPECT_EQ(copy->kind(), CartItemKind::changedPrice);
    EXPECT_EQ(copy->quantity(), 4);
    EXPECT_EQ(copy->id(), 0);
    EXPECT_EQ(copy->staffDiscount(), discount);
    EXPECT_EQ(copy->product(), changedRow->product());

    const auto other = StaffDiscountDto::fromYen(10);
    // A null discount in the argument means the same as leaving it out, so the copy keeps the one
    // it had.
    EXPECT_EQ(changedRow->copyWith({.staffDiscount = other})->staffDiscount(), other);
    EXPECT_EQ(changedRow->copyWith({.staffDiscount = nullptr})->staffDiscount(), discount)
        << "a copy cannot remove a staff discount";

    const auto price = negotiated(800);
    // The stored negotiated line carries more than the base values: its price record and its sale
    // id must survive a copy that only changes the id. The pointer comparison shows that the price
    // record is shared and not duplicated.
    const OrderDetailStrategyCartItemDto stored(price, detailProduct(1000, 800), "sale-1");
    const auto storedCopy = stored.copyWith({.id = 5});
    EXPECT_EQ(storedCopy->kind(), CartItemKind::orderDetailStrategy);
    EXPECT_EQ(storedCopy->strategyProduct(), price.get());
    EXPECT_EQ(storedCopy->orderUuid(), std::optional<std::string>("sale-1"));

    const auto c = percent(10);
    const auto couponRow = std::make_shared<const CouponCartItemDto>(3, c);
    // cartItemId names the row a coupon belongs to and is separate from the coupon's own id.
    // Changing one must leave the other alone, as the last line checks with id 1 and link 3.
    const auto moved = couponRow->copyWith({.cartItemId = 7});
    EXPECT_EQ(moved->asCouponCartItem()->cartItemId(), 7);
    EXPECT_EQ(moved->asCouponCartItem()->coupon(), c);
    EXPECT_EQ(couponRow->copyWith({.id = 1})->asCouponCartItem()->cartItemId(), 3);
}

TEST(CartRows, TableCellsOfEachKind) {
    struct Case {
        const char* name;
        CartItem row;
        const char* cells;
    };
    // Coupon prices are a pair with yen first and percent second, the unused half being null. An
    // amount coupon multiplies by quantity, 150 × 2 = 300. A percentage loses its fraction, 12.7
    // to 12, whereas half a yen is rounded up in the total, 100.5 to 101, and kept in the price
    // cell. Stored lines use another set of columns, with code, discount and bill but no index.
    // Comparing dumped text fixes the column order as well.
    const Case cases[] = {
        {"plain", plain(product(1000, 10), 2)->copyWith({.id = 0}),
         R"({"index":0,"name":"商品","tax":10,"price":1000,"quantity":2,"total":"totalBill","delete":""})"},
        {"negotiated", strategy(800, product(1000, 8))->copyWith({.id = 1}),
         R"({"index":1,"name":"商品","tax":8,"price":800,"quantity":1,"total":"totalBill","delete":""})"},
        {"amount coupon", std::make_shared<const CouponCartItemDto>(1, yenOff(150), CartItemValues{.quantityRM = 2}),
         R"({"index":-1,"name":"クーポン","tax":"-","price":[150.0,null],"quantity":2,"total":"300","delete":""})"},
        {"percentage coupon", std::make_shared<const CouponCartItemDto>(1, percent(12.7), CartItemValues{.idRM = 0}),
         R"({"index":0,"name":"クーポン","tax":"-","price":[null,12],"quantity":1,"total":"12%","delete":""})"},
        {"amount coupon with half a yen", std::make_shared<const CouponCartItemDto>(1, yenOff(100.5)),
         R"({"index":-1,"name":"クーポン","tax":"-","price":[100.5,null],"quantity":1,"total":"101","delete":""})"},
        {"stored coupon", std::make_shared<const OrderDetailCouponCartItemDto>(1, yenOff(50)),
         R"({"name":"クーポン","code":"C","price":"-","tax":"-","quantity":1,"discount":"","bill":""})"},
        {"stored negotiated line",
         std::make_shared<const OrderDetailStrategyCartItemDto>(negotiated(800), detailProduct(1000, 800), "u"),
         R"({"name":"明細","code":"4901234567894","price":"get_from_service","tax":"get_from_service",)"
         R"("quantity":1,"discount":"get_from_service","bill":"get_from_service"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.row->getRows().dump(), c.cells);
    }
    // The index cell needs an id. A row without one throws instead of showing null or -1.
    const CartItemDto unnumbered(product(1000, 10), CartItemValues{.idRM = std::nullopt});
    EXPECT_THROW(unnumbered.getRows(), NullValueError);
}

TEST(CartRows, TextFormsForTheLog) {
    const auto p = product(1000, 10);
    // The expected text is put together from the product's own toString(), so the test depends
    // only on the layout of the row and not on how a product prints itself.
    EXPECT_EQ(CartItemDto(p).toString(),
              "CartItemDto{idRM: -1, quantityRM: 1, productRM: " + p->toString() + ", staffDiscountRM: null}");
    EXPECT_EQ(ChangedPriceCartItemDto(p, CartItemValues{.quantityRM = 2}).toString(),
              "ChangedPriceCartItemDto{product:" + p->toString() + ", quantity:2}");
    const auto c = percent(10);
    EXPECT_EQ(CouponCartItemDto(4, c, CartItemValues{.idRM = 3}).toString(),
              "CouponCartItemDto{index: 3, cartItemId: 4, coupon: " + c->toString() + "}");
    // The coupon's text insists on an id, so logging a coupon row without one throws.
    EXPECT_THROW(CouponCartItemDto(4, c, CartItemValues{.idRM = std::nullopt}).toString(), NullValueError);
    const auto price = negotiated(800);
    // The negotiated row embeds the full text of a plain row, so changing the plain layout changes
    // this one too.
    EXPECT_EQ(StrategyCartItemDto(price, p).toString(),
              "StrategyCartItemDto{strategyProduct: " + price->toString() + " " + CartItemDto(p).toString());
}

TEST(CartRows, DiscountRecord) {
    // A negative amount is a price raise and must be stored with its sign. The parts that do not
    // apply to a yen discount are written as null, not dropped.
    const auto d = StaffDiscountDto::fromYen(-200);
    EXPECT_EQ(toJson(*d).dump(),
              R"({"type":"byYen","yen":-200,"maximum":null,"point":null,"givingNPointTime":null,"percentage":null})");
    DiscountDto percentDiscount;
    percentDiscount.typeRM = DiscountType::percentage;
    // Giving a yen amount also switches the type: the percentage discount becomes byYen with 300,
    // so type and amount cannot disagree after the copy.
    const auto copy = percentDiscount.copyWith(300);
    EXPECT_EQ(copy.type(), DiscountType::byYen);
    EXPECT_EQ(copy.yen(), 300);
    EXPECT_EQ(toString(DiscountType::givingNTimePoint), "DiscountType.givingNTimePoint");
    EXPECT_EQ(fromJson<DiscountDto>(toJson(*d)).yen(), -200);
}

}  // namespace
}  // namespace pos
