/*
 * Converts a live cart to a JSON array and back, one object per row. The kind text written with
 * each row decides, on reading, which row class is built and which further fields it must have.
 * Coupon rows take a branch of their own, with a coupon and the position it discounts in place of
 * a product. A single unreadable row fails the whole read, so no partial cart is returned.
 */
#include "domain/entities/cart_json.h"

#include <exception>
#include <memory>
#include <string>

#include "domain/core/record.h"
#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/changed_price_cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/entities/coupon_cart_item.h"

namespace pos {
namespace {

// These words are the stored format: rowFromJson compares against the same texts, so a word
// changed here or there alone makes stored carts unreadable.
const char* kindText(CartItemKind kind) {
    switch (kind) {
        case CartItemKind::plain:
            return "plain";
        case CartItemKind::changedPrice:
            return "changed_price";
        case CartItemKind::strategy:
            return "strategy";
        case CartItemKind::coupon:
            return "coupon";
        default:
            // A row rebuilt from a stored sale is never in a live cart.
            throw UnreadableStoredCartError("a row of a stored sale has no place in a held cart");
    }
}

// The product as its getters answer: a joined or stored-sale form answers id,
// code, tax and price from columns of its own.
Json productJson(const ProductDto& product) {
    // The whole record goes in first and the getters' answers overwrite four of its keys; in the
    // other order the raw columns would win.
    Json stored = toJson(product);
    stored["id"] = product.id();
    stored["code"] = product.code();
    stored["tax_percentage"] = product.taxPercentage();
    stored["price"] = product.price();
    return stored;
}

// Needs a numbered cart: a row without a position makes id() throw NullValueError, and nothing is
// stored.
Json rowJson(const CartItemEntity& row) {
    Json stored{{"kind", kindText(row.kind())}, {"id", row.id()}, {"quantity", row.quantity()}};
    // Coupon rows return before the product is dereferenced; of their values only kind, id,
    // quantity, coupon and discounted position are kept.
    if (const auto* coupon = row.asCouponCartItem()) {
        stored["coupon"] = toJson(*coupon->coupon());
        stored["discounts_row"] = coupon->cartItemId();
        return stored;
    }
    stored["product"] = productJson(*row.product());
    // Without a discount the key is left out rather than written as null, because the reader goes
    // by the key's presence.
    if (row.staffDiscount()) stored["staff_discount"] = toJson(*row.staffDiscount());
    if (const auto* price = row.strategyProduct()) stored["negotiated_price"] = toJson(*price);
    return stored;
}

// Required fields are read with at() and get(), which throw on a missing key or wrong type;
// cartFromJson turns that into its own error.
CartItem rowFromJson(const Json& stored) {
    const std::string kind = stored.at("kind").get<std::string>();
    CartItemValues values{.idRM = stored.at("id").get<int64_t>(),
                          .quantityRM = stored.at("quantity").get<int64_t>(),
                          .staffDiscountRM = nullptr};
    if (kind == "coupon") {
        return std::make_shared<const CouponCartItemDto>(
            stored.at("discounts_row").get<int64_t>(),
            std::make_shared<const CouponDto>(fromJson<CouponDto>(stored.at("coupon"))), values);
    }
    auto product = std::make_shared<const ProductDto>(fromJson<ProductDto>(stored.at("product")));
    if (const auto discount = stored.find("staff_discount"); discount != stored.end()) {
        StaffDiscountDto staff;
        // The stored record is that of the base DiscountDto, so just the base part is assigned and
        // the rest of the staff discount keeps its defaults.
        static_cast<DiscountDto&>(staff) = fromJson<DiscountDto>(*discount);
        values.staffDiscountRM = std::make_shared<const StaffDiscountDto>(staff);
    }
    if (kind == "plain") return std::make_shared<const CartItemDto>(std::move(product), values);
    if (kind == "changed_price") return std::make_shared<const ChangedPriceCartItemDto>(std::move(product), values);
    if (kind == "strategy") {
        // A strategy row cannot be built without its negotiated price, so at() fails the row when
        // the key is missing.
        return std::make_shared<const StrategyCartItemDto>(
            std::make_shared<const StrategyProductDto>(fromJson<StrategyProductDto>(stored.at("negotiated_price"))),
            std::move(product), values);
    }
    throw UnreadableStoredCartError("a stored cart row of unknown kind \"" + kind + "\"");
}

}  // namespace

Json cartToJson(const Cart& cart) {
    Json rows = Json::array();
    for (const auto& row : cart) rows.push_back(rowJson(*row));
    return rows;
}

Cart cartFromJson(const Json& stored) {
    // An empty array passes and reads as an empty cart; null or an object does not.
    if (!stored.is_array()) throw UnreadableStoredCartError("a stored cart is a list of rows");
    Cart cart;
    for (const auto& row : stored) {
        try {
            cart.push_back(rowFromJson(row));
        } catch (const UnreadableStoredCartError&) {
            // Rethrown as it is, so an unknown kind keeps its own message without the prefix added
            // below.
            throw;
        } catch (const std::exception& e) {
            throw UnreadableStoredCartError(std::string("a stored cart row does not read: ") + e.what());
        }
    }
    return cart;
}

}  // namespace pos
