// A product scanned into a busy cart, without I/O: the row is added on top,
// the coupons of cheaper rows move onto it, the cart is renumbered and every
// total the checkout shows is computed.
#include <benchmark/benchmark.h>

#include "application/sale/cart_items_service.h"
#include "application/sale/find_can_apply_coupon.h"
#include "domain/dtos/changed_price_cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/pricing/cart_item_price.h"
#include "domain/pricing/re_match_id.h"

namespace {

using namespace pos;

std::shared_ptr<const ProductDto> product(int64_t id, int64_t price) {
    auto p = std::make_shared<ProductDto>();
    p->idRM = id;
    p->codeRM = "49" + std::to_string(1000000000 + id);
    p->priceRM = price;
    p->taxPercentageRM = id % 3 == 0 ? 8 : 10;
    return p;
}

// `rows` rows of which `coupons` are coupon rows, one per product row from
// the top; every other coupon also applies to the product scanned next.
Cart busyCart(size_t rows, size_t coupons, const std::string& scannedCode) {
    Cart cart;
    int64_t id = 0;
    size_t placed = 0;
    while (cart.size() < rows) {
        ++id;
        const auto p = product(id, 100 + id * 37 % 2900);
        if (placed < coupons && cart.size() + 1 < rows) {
            auto coupon = std::make_shared<CouponDto>();
            coupon->idRM = id;
            // Appended: GCC 12 at -O3 takes `"3" + std::to_string(...)` for an overlapping copy.
            coupon->codeRM = std::string("3").append(std::to_string(10000000000000000 + id));
            coupon->couponTypeRM = placed % 3 == 0 ? CouponType::percentage : CouponType::amount;
            coupon->discountAmountRM = placed % 3 == 0 ? 10 : 50;
            coupon->isMultipleUseRM = true;
            coupon->applicableProductsRM = {p->code()};
            if (placed % 2 == 0) coupon->applicableProductsRM.push_back(scannedCode);
            cart.push_back(std::make_shared<const CouponCartItemDto>(0, coupon));
            ++placed;
        }
        if (id % 7 == 0) {
            cart.push_back(std::make_shared<const ChangedPriceCartItemDto>(
                p, CartItemValues{.staffDiscountRM = StaffDiscountDto::fromYen(30)}));
        } else {
            cart.push_back(std::make_shared<const CartItemDto>(p, CartItemValues{.quantityRM = 1 + id % 3}));
        }
    }
    return ReMatchId::rematchIndexWithId(cart);
}

void scanIntoBusyCart(benchmark::State& state) {
    const auto scanned = product(100000, 3500);
    const Cart start =
        busyCart(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)), scanned->code());
    const CartItemsService items;
    int64_t moved = 0;
    for (auto _ : state) {
        Cart cart = start;
        const auto added = items.addItem(std::make_shared<const CartItemDto>(scanned), cart);
        cart = FindCanApplyCoupon::prioritizeCouponsForNewAddedCartItem(added.cart, added.cart[0]);

        int64_t shown = 0;
        for (const auto& row : cart) {
            if (row->isCoupon()) shown += items.getDiscountValueWithCouponCartItem2(*row, cart);
        }
        benchmark::DoNotOptimize(shown);
        benchmark::DoNotOptimize(items.getTotalCouponValue(cart));
        benchmark::DoNotOptimize(items.getTotalPoint(cart));
        benchmark::DoNotOptimize(CartItemPrice::getTotalBill(cart));
        benchmark::DoNotOptimize(CartItemPrice::getTotalQuantity(cart));
        benchmark::DoNotOptimize(CartItemPrice::getTax8Value(cart));
        benchmark::DoNotOptimize(CartItemPrice::getTax10Value(cart));
        benchmark::DoNotOptimize(CartItemPrice::getBillForProductsWithTax8Value(cart));
        benchmark::DoNotOptimize(CartItemPrice::getBillForProductsWithTax10Value(cart));
        moved = 0;
        for (size_t i = 0; i < cart.size() && cart[i]->isCoupon(); ++i) ++moved;
    }
    state.counters["coupons_moved"] = static_cast<double>(moved);
}
BENCHMARK(scanIntoBusyCart)->Args({100, 20})->Unit(benchmark::kMicrosecond);

}  // namespace
