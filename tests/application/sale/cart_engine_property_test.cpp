// Random sales: products added, coupons scanned, rows removed, in any order.
// Whatever happens, the cart stays in the shape every screen relies on.
#include <algorithm>
#include <deque>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "application/sale/apply_coupon_service.h"
#include "application/sale/cart_items_service.h"
#include "application/sale/coupon_cart_fixtures.h"
#include "application/sale/fake_coupon_repositories.h"
#include "domain/pricing/cart_item_price.h"
#include "support/manual_clock.h"

namespace pos {
namespace {

using namespace pos::testing;

// Runs a random sale through the real cart services and keeps a simple model beside it: tags_
// lists the product rows from the top and codes_ holds the coupon codes. Call step and check in
// turn: step changes cart and model alike, check compares them and tests the money. The removal
// steps rely on the two matching, since they look entries up in the model without testing that
// they were found.
class RandomSale {
public:
    explicit RandomSale(uint64_t seed) : rng_(seed) {
        const std::vector<std::string> codes = {"A", "B", "C", "D", "E", "F"};
        // Indexes 0, 2 and 4 get 10 and the others 8, so both tax totals in check come into play.
        for (size_t i = 0; i < codes.size(); ++i) products_.push_back(item(codes[i], pick(50, 6000), i % 2 ? 8 : 10));
        for (int i = 0; i < 14; ++i) {
            // Appended rather than "c" + text: GCC 12 at -O3 warns falsely (-Wrestrict) on that operator+.
            std::string couponCode = "c";
            couponCode += std::to_string(i);
            CouponTerms terms{couponCode};
            terms.type = pick(0, 1) ? CouponType::percentage : CouponType::amount;
            terms.value = static_cast<double>(terms.type == CouponType::percentage ? pick(1, 60) : pick(10, 3000));
            for (const auto& code : codes) {
                if (pick(0, 2) == 0) terms.products.push_back(code);
            }
            terms.multipleUse = pick(0, 4) != 0;
            auto coupon = *makeCoupon(terms);
            coupons_->byCode[coupon.codeRM] = coupon;
        }
    }

    // One random step; a refused coupon leaves the cart as it was.
    void step() {
        // While the cart has rows, 0 to 3 add a product, 4 to 6 scan, 7 and 8 remove a product and
        // 9 removes a coupon. Above 60 rows a 9 removes a product instead, which slows the growth.
        const auto r = pick(0, 9);
        if (r <= 3 || cart_.empty()) {
            addProduct();
        } else if (r <= 6) {
            scanCoupon();
        } else if (r <= 8 || cart_.size() > 60) {
            removeProduct();
        } else {
            removeCoupon();
        }
    }

    // The cart matches the model and keeps its shape.
    ::testing::AssertionResult check() const {
        // Comes first because the code below uses cartItemId as an index into the cart without a
        // range check.
        if (auto shape = isRenumbered(cart_); !shape) return shape;
        std::deque<int64_t> tags;
        std::multiset<std::string> codes;
        std::map<int64_t, int64_t> couponsOf;  // by product row
        for (size_t i = 0; i < cart_.size(); ++i) {
            const auto& row = cart_[i];
            if (const auto* c = row->asCouponCartItem()) {
                codes.insert(c->coupon()->code());
                const auto& product = cart_[static_cast<size_t>(c->cartItemId())]->product()->code();
                const auto& allowed = c->coupon()->applicableProductsRM;
                if (std::find(allowed.begin(), allowed.end(), product) == allowed.end()) {
                    return ::testing::AssertionFailure() << "coupon " << c->coupon()->code() << " sits on " << product;
                }
                const auto value = CartItemsUtilities::getDiscountValueWithCouponCartItem2(*row, cart_);
                if (value < 0) return ::testing::AssertionFailure() << "a coupon adds to the bill";
                couponsOf[c->cartItemId()] += value;
            } else {
                tags.push_back(tagOf(*row));
            }
        }
        for (const auto& [position, value] : couponsOf) {
            const auto unit = cart_[static_cast<size_t>(position)]->afterStaffDiscountPrice();
            // The limit is one unit whatever the quantity: a unit of 600 lowered by 180 allows
            // coupons worth 420 in all.
            if (static_cast<double>(value) > std::max(unit, 0.0)) {
                return ::testing::AssertionFailure() << "coupons worth " << value << " on a unit of " << unit;
            }
        }
        if (tags != tags_) return ::testing::AssertionFailure() << "product rows lost, invented or out of order";
        if (codes != codes_) return ::testing::AssertionFailure() << "coupon rows lost or invented";
        const auto bill = CartItemPrice::getTotalBill(cart_) + CartItemPrice::getTax8Value(cart_) +
                          CartItemPrice::getTax10Value(cart_) - CartItemsUtilities::getTotalCouponValue(cart_);
        if (bill < 0 || CartItemsUtilities::getTotalPoint(cart_) < 0) {
            return ::testing::AssertionFailure() << "billed " << bill << " for " << describe(cart_);
        }
        return ::testing::AssertionSuccess();
    }

    const Cart& cart() const { return cart_; }

private:
    // A row without a name gives 0, which no added product has, as added_ is raised before its
    // first use.
    static int64_t tagOf(const CartItemEntity& row) { return std::stoll(row.product()->name25RM.value_or("0")); }

    // Both ends are included. The engine repeats for a seed, but the distribution's mapping is
    // left to the standard library, so another library may run a different sale.
    int64_t pick(int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(rng_); }

    // Each product row is told apart by its own copy of the product, whose
    // name carries a number; id, code and price stay those of the product.
    void addProduct() {
        const auto& product = products_[static_cast<size_t>(pick(0, static_cast<int64_t>(products_.size()) - 1))];
        const int64_t tag = ++added_;
        auto tagged = std::make_shared<ProductDto>(*product);
        tagged->name25RM = std::to_string(tag);
        const auto quantity = pick(1, 3);
        CartItem row;
        // On average one row in five has a changed price, one a negotiated price and three are
        // plain. The change runs from a rise of 200 to the full price, which leaves a unit of 0.
        switch (pick(0, 4)) {
            case 0:
                row = changed(tagged, pick(-200, product->price()), quantity);
                break;
            case 1:
                row = strategy(pick(1, product->price()), tagged, quantity);
                break;
            default:
                row = plain(tagged, quantity);
        }
        const auto added = items_.addItem(row, cart_);
        cart_ = FindCanApplyCoupon::prioritizeCouponsForNewAddedCartItem(added.cart, added.cart[0]);
        tags_.push_front(tag);
    }

    void scanCoupon() {
        const auto code = "c" + std::to_string(pick(0, 13));
        try {
            // A refusal throws before the assignment and before the insert, so cart and model both
            // stay as they were. Other exceptions are not caught and fail the test.
            cart_ = engine_.applyCoupon(code, {}, cart_);
            codes_.insert(code);
        } catch (const CouponException&) {}
    }

    size_t randomRow(bool coupon) {
        std::vector<size_t> rows;
        for (size_t i = 0; i < cart_.size(); ++i) {
            if (cart_[i]->isCoupon() == coupon) rows.push_back(i);
        }
        // The cart's size stands for no such row; callers compare with it before indexing.
        if (rows.empty()) return cart_.size();
        return rows[static_cast<size_t>(pick(0, static_cast<int64_t>(rows.size()) - 1))];
    }

    void removeProduct() {
        const auto at = randomRow(false);
        if (at == cart_.size()) return;
        const auto row = cart_[at];
        for (const auto& r : cart_) {
            if (const auto* c = r->asCouponCartItem(); c && c->cartItemId() == row->id()) {
                // Erases through an iterator to drop a single entry; erasing by value would drop
                // every equal code. find must succeed, which holds while check passes after each
                // step.
                codes_.erase(codes_.find(c->coupon()->code()));
            }
        }
        tags_.erase(std::find(tags_.begin(), tags_.end(), tagOf(*row)));
        cart_ = items_.removeItem(cart_, *row);
    }

    void removeCoupon() {
        const auto at = randomRow(true);
        if (at == cart_.size()) return;
        codes_.erase(codes_.find(cart_[at]->asCouponCartItem()->coupon()->code()));
        // removeCoupon also takes the row out of the cart it is given, so it gets a copy; the row
        // passed as *cart_[at] stays held by cart_ during the call.
        Cart given = cart_;
        cart_ = items_.removeCoupon(*cart_[at], given);
    }

    std::mt19937_64 rng_;
    std::vector<std::shared_ptr<const ProductDto>> products_;
    std::shared_ptr<FakeCouponRepository> coupons_ = std::make_shared<FakeCouponRepository>();
    // Declared after coupons_, since members are initialised in order and this one takes that
    // pointer.
    ApplyCouponService engine_{coupons_, std::make_shared<FakeCouponLinkRepository>(),
                               [] {
                                   StoreDto store;
                                   store.storeCodeRM = "S001";
                                   return store;
                               },
                               std::make_shared<ManualClock>()};
    CartItemsService items_;
    Cart cart_;
    int64_t added_ = 0;
    std::deque<int64_t> tags_;
    std::multiset<std::string> codes_;
};

TEST(CartEngineProperty, AnySequenceOfScansAndRemovalsKeepsTheCartInShape) {
    for (const uint64_t seed : {1u, 20240311u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomSale sale(seed);
        size_t coupons = 0;
        for (int i = 0; i < 3000; ++i) {
            sale.step();
            // Checked after each step, so the message names the first step that broke the cart;
            // later steps would work on a model that no longer matches.
            ASSERT_TRUE(sale.check()) << "after step " << i;
            coupons = std::max(coupons, CartItemsUtilities::getAllCouponItemInCart(sale.cart()).size());
        }
        // Guards against a run that passes because nearly all coupons were refused.
        EXPECT_GT(coupons, 3u) << "the sale should have reached carts with several coupons";
    }
}

}  // namespace
}  // namespace pos
