#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/dtos/product_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/pricing/cart_fixtures.h"
#include "domain/pricing/re_match_id.h"

// Carts of the coupon engine written as text, top row first: a product row is
// its product's code ("A"), a coupon row its coupon's code and the position
// it points at ("y300>2"). Product and coupon ids follow from their codes, so
// two codes never share one.
namespace pos::testing {

inline int64_t idOf(const std::string& code) {
    // Unsigned, so a long code wraps instead of overflowing.
    uint64_t id = 7;
    for (const unsigned char c : code) id = id * 131 + c;
    return static_cast<int64_t>(id);
}

inline std::shared_ptr<const ProductDto> item(const std::string& code, int64_t price, int64_t tax = 10) {
    auto p = std::make_shared<ProductDto>();
    p->idRM = idOf(code);
    p->codeRM = code;
    p->priceRM = price;
    p->taxPercentageRM = tax;
    p->name25RM = "商品" + code;
    return p;
}

struct CouponTerms {
    std::string code;
    CouponType type = CouponType::amount;
    double value = 0;
    std::vector<std::string> products = {};
    bool multipleUse = true;
};

inline std::shared_ptr<const CouponDto> makeCoupon(const CouponTerms& terms) {
    auto c = std::make_shared<CouponDto>();
    c->idRM = idOf(terms.code);
    c->codeRM = terms.code;
    c->nameRM = "クーポン" + terms.code;
    c->couponTypeRM = terms.type;
    c->discountAmountRM = terms.value;
    c->applicableProductsRM = terms.products;
    c->isMultipleUseRM = terms.multipleUse;
    c->storeCodes = {"S001"};
    return c;
}

// "y300" takes 300 yen off, "p10" 10 %, each from the listed products.
inline std::shared_ptr<const CouponDto> yen(const std::string& code, double value,
                                            std::vector<std::string> products = {"A", "B", "X"}) {
    return makeCoupon({code, CouponType::amount, value, std::move(products)});
}
inline std::shared_ptr<const CouponDto> pct(const std::string& code, double value,
                                            std::vector<std::string> products = {"A", "B", "X"}) {
    return makeCoupon({code, CouponType::percentage, value, std::move(products)});
}

inline CartItem on(int64_t position, std::shared_ptr<const CouponDto> coupon) {
    return couponFor(position, std::move(coupon));
}

inline Cart renumbered(std::initializer_list<CartItem> rows) { return ReMatchId::rematchIndexWithId(Cart(rows)); }

inline std::string describe(const Cart& cart) {
    std::ostringstream text;
    for (size_t i = 0; i < cart.size(); ++i) {
        if (i) text << ' ';
        if (const auto* c = cart[i]->asCouponCartItem()) {
            text << c->coupon()->code() << '>' << c->cartItemId();
        } else {
            text << cart[i]->product()->code();
        }
    }
    return text.str();
}

// Ids are positions, every run of coupon rows ends at a product row and
// points at it.
inline ::testing::AssertionResult isRenumbered(const Cart& cart) {
    for (size_t i = 0; i < cart.size(); ++i) {
        if (cart[i]->idRM() != static_cast<int64_t>(i)) {
            return ::testing::AssertionFailure() << "row " << i << " has another id in " << describe(cart);
        }
        const auto* c = cart[i]->asCouponCartItem();
        if (!c) continue;
        size_t product = i;
        while (product < cart.size() && cart[product]->isCoupon()) ++product;
        if (product == cart.size() || c->cartItemId() != static_cast<int64_t>(product)) {
            return ::testing::AssertionFailure()
                   << "coupon row " << i << " is not linked to the row below its run in " << describe(cart);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace pos::testing
