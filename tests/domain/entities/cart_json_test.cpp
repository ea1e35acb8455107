/*
 * Checks that a live cart survives being stored as JSON and read back, and that bad stored forms
 * fail with one error type. Carts built from the fixtures go through cartToJson, a text dump, a
 * parse and cartFromJson. valuesOf then flattens the rows on both sides into plain JSON, and those
 * values are compared. The failure cases include good stored rows with one thing broken, and a row
 * of a stored sale is refused already when it is written.
 */
#include "domain/entities/cart_json.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../pricing/cart_fixtures.h"
#include "domain/core/record.h"
#include "domain/dtos/detail_product_dto.h"
#include "domain/dtos/join_table_product_dto.h"
#include "domain/dtos/order_detail_cart_item_dto.h"

namespace pos {
namespace {

using namespace pos::testing;

// What a row is, written out: rows compare their records by identity, so a
// row read back is the same row when every value matches.
Json valuesOf(const CartItem& row) {
    Json values{{"kind", static_cast<int>(row->kind())},
                {"id", row->idRM() ? Json(*row->idRM()) : Json()},
                {"quantity", row->quantity()},
                {"price", row->priceNoTax()},
                {"after_staff_discount", row->afterStaffDiscountPrice()},
                {"tax", row->taxPercentage()}};
    // A coupon row returns early with the coupon and the id of the row it applies to; it gets no
    // product, staff or negotiated entries.
    if (const auto* coupon = row->asCouponCartItem()) {
        values["coupon"] = toJson(*coupon->coupon());
        values["on"] = coupon->cartItemId();
        return values;
    }
    // A product answers id, code, tax and price by its getters, whatever its form.
    Json product = toJson(*row->product());
    product["id"] = row->product()->id();
    product["code"] = row->product()->code();
    product["tax_percentage"] = row->product()->taxPercentage();
    product["price"] = row->product()->price();
    values["product"] = product;
    // Left out when absent, so a discount that appears or vanishes on the way back shows as a
    // differing key.
    if (row->staffDiscount()) values["staff"] = toJson(*row->staffDiscount());
    if (row->strategyProduct()) values["negotiated"] = toJson(*row->strategyProduct());
    return values;
}

std::vector<Json> valuesOf(const Cart& cart) {
    std::vector<Json> each;
    for (const auto& row : cart) each.push_back(valuesOf(row));
    return each;
}

std::shared_ptr<const ProductDto> joinedProduct() {
    // Id, code and tax are set only in the join fields, so a stored form that looked just at the
    // ordinary product fields would lose them.
    auto p = std::make_shared<JoinTableProductDto>();
    p->joinIdRM = 77;
    p->joinCodeRM = "4909876543210";
    p->joinTaxPercentageRM = 8;
    p->priceRM = 1200;
    p->quantityRM = 5;
    p->name14RM = "米";
    return p;
}

std::shared_ptr<const CouponDto> datedCoupon() {
    auto c = std::make_shared<CouponDto>(*yenOff(300));
    c->codeRM = "30000000000000002";
    c->useFromDateRM = DateTime::parse("2024-02-01T00:00:00");
    c->useToDateRM = DateTime::parse("2024-03-01T00:00:00");
    c->applicableProductsRM = {"4901234567894"};
    c->dayOfWeekRM = std::vector<CouponDayOfWeek>{CouponDayOfWeek::mon};
    return c;
}

TEST(CartJsonTest, EveryKindOfLiveRowComesBackWithItsValuesOrderAndIds) {
    // The 2 given to couponFor is the position, counted from zero, of the plain row under the two
    // coupons. The case with ids 7 and 3 has them out of order, so reading must keep stored ids
    // and not count again. A staff discount of -200 is the raised price.
    const struct {
        const char* name;
        Cart cart;
    } cases[] = {
        {"plain", numbered({plain(product(1000, 10), 3)})},
        {"changed price, lowered", numbered({changed(product(1000, 10), 150, 2)})},
        {"changed price, raised", numbered({changed(product(1000, 8), -200)})},
        {"negotiated", numbered({strategy(800, product(1000, 10), 4)})},
        {"negotiated with a staff discount", numbered({strategy(800, product(1000, 10), 1, 50)})},
        {"a joined product answers its own id, code and tax", numbered({plain(joinedProduct())})},
        {"coupons above the row they discount",
         numbered({couponFor(2, percent(10)), couponFor(2, datedCoupon()), plain(product(500, 8, "4900000000001"), 2),
                   strategy(800, product(1000, 10))})},
        {"ids as they stand, not renumbered",
         Cart{plain(product(1, 10))->copyWith({.id = 7}), plain(product(2, 10))->copyWith({.id = 3})}},
        {"empty", Cart{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json stored = cartToJson(c.cart);
        const Cart back = cartFromJson(Json::parse(stored.dump()));
        EXPECT_EQ(valuesOf(back), valuesOf(c.cart));
        for (std::size_t i = 0; i < back.size(); ++i) {
            // Equal values are not enough: the product must be a new object, not a pointer shared
            // with the stored cart.
            EXPECT_NE(back[i]->product(), c.cart[i]->product()) << "records of its own, row " << i;
        }
    }
}

TEST(CartJsonTest, AStoredFormThatIsNoCartIsAClearError) {
    // Built from a changed price so that the row has a staff_discount for badDiscount to damage.
    const Json row = cartToJson(numbered({changed(product(1000, 10), 150)}))[0];
    // Works on a copy, so row stays whole for the other cases.
    const auto without = [&row](const char* key) {
        Json broken = row;
        broken.erase(key);
        return Json::array({broken});
    };
    Json unknownKind = row;
    unknownKind["kind"] = "gift";
    Json badDiscount = row;
    badDiscount["staff_discount"]["type"] = "half";
    // The coupon is at index 0 and points at the product in row 1, so its type is the one thing
    // wrong.
    Json badCoupon = cartToJson(numbered({couponFor(1, percent(10)), plain(product(1, 10))}));
    badCoupon[0]["coupon"]["coupon_type"] = "free";
    const struct {
        const char* name;
        Json stored;
    } cases[] = {
        {"not a list", Json::object()},
        {"a row that is no map", Json::array({42})},
        {"a row of unknown kind", Json::array({unknownKind})},
        {"a row without its product", without("product")},
        {"a row without its id", without("id")},
        {"a discount of unknown type", Json::array({badDiscount})},
        {"a coupon of unknown type", badCoupon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(cartFromJson(c.stored), UnreadableStoredCartError);
    }
}

TEST(CartJsonTest, ARowOfAStoredSaleIsNotStoredAsALiveRow) {
    // The refusal comes when writing, with the same error type as unreadable input, so such a row
    // never becomes stored JSON.
    const Cart sold{std::make_shared<const OrderDetailCartItemDto>(
        std::make_shared<const DetailProductDto>(), "order-1",
        CartItemValues{.idRM = 0, .quantityRM = 1, .staffDiscountRM = nullptr})};
    EXPECT_THROW(cartToJson(sold), UnreadableStoredCartError);
}

}  // namespace
}  // namespace pos
