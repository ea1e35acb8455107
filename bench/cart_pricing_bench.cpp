// Pricing a full cart: 200 rows, a third of them coupon rows, both tax
// rates, staff discounts and negotiated prices.
#include <vector>

#include <benchmark/benchmark.h>

#include "domain/dtos/changed_price_cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "domain/pricing/cart_item_price.h"
#include "domain/pricing/money_rounding.h"
#include "domain/pricing/re_match_id.h"

namespace {

using namespace pos;

// Each even i adds a coupon row and then its product row, each odd i a product row alone, so two
// steps give three rows. The size is tested only at the top of the loop, so an even step can end
// one row over: rows = 200 gives exactly 200 (i = 0..132), but rows = 100 gives 101.
Cart bigCart(size_t rows) {
    Cart cart;
    for (size_t i = 0; cart.size() < rows; ++i) {
        auto product = std::make_shared<ProductDto>();
        product->idRM = static_cast<int64_t>(i);
        product->codeRM = "49" + std::to_string(1000000000 + i);
        product->priceRM = 98 + static_cast<int64_t>(i * 37 % 2000);
        product->taxPercentageRM = i % 3 == 0 ? 8 : 10;
        if (i % 2 == 0) {
            auto coupon = std::make_shared<CouponDto>();
            coupon->couponTypeRM = i % 4 == 0 ? CouponType::percentage : CouponType::amount;
            coupon->discountAmountRM = i % 4 == 0 ? 15 : 30;
            cart.push_back(std::make_shared<const CouponCartItemDto>(0, coupon));
        }
        // Quantity and tax rate both follow i % 3, so the 8% rows have quantity 1 and the 10% rows
        // 2 or 3.
        const int64_t quantity = 1 + static_cast<int64_t>(i % 3);
        // The first match wins: i = 35 divides by both 5 and 7 and gets the negotiated price, not
        // the staff discount. Prices start at 98, so taking off 10 leaves at least 88.
        if (i % 5 == 0) {
            auto price = std::make_shared<StrategyProductDto>();
            price->productCodeRM = product->code();
            price->newPriceRM = product->price() - 10;
            cart.push_back(
                std::make_shared<const StrategyCartItemDto>(price, product, CartItemValues{.quantityRM = quantity}));
        } else if (i % 7 == 0) {
            cart.push_back(std::make_shared<const ChangedPriceCartItemDto>(
                product, CartItemValues{.quantityRM = quantity, .staffDiscountRM = StaffDiscountDto::fromYen(20)}));
        } else {
            cart.push_back(std::make_shared<const CartItemDto>(product, CartItemValues{.quantityRM = quantity}));
        }
    }
    return ReMatchId::rematchIndexWithId(cart);
}

void everyTotal(benchmark::State& state) {
    const Cart cart = bigCart(static_cast<size_t>(state.range(0)));
    // The cart is built before the loop and stays const, so only the six totals are timed.
    // DoNotOptimize keeps the compiler from dropping calls whose results go unused.
    for (auto _ : state) {
        benchmark::DoNotOptimize(CartItemPrice::getTax8Value(cart));
        benchmark::DoNotOptimize(CartItemPrice::getTax10Value(cart));
        benchmark::DoNotOptimize(CartItemPrice::getBillForProductsWithTax8Value(cart));
        benchmark::DoNotOptimize(CartItemPrice::getBillForProductsWithTax10Value(cart));
        benchmark::DoNotOptimize(CartItemPrice::getTotalBill(cart));
        benchmark::DoNotOptimize(CartItemPrice::getTotalQuantity(cart));
    }
}
BENCHMARK(everyTotal)->Arg(200)->Unit(benchmark::kMicrosecond);

// The coupon value of every product row, as check-out stores it per line:
// asked row by row (each question walks the cart) or for the whole cart in one pass.
void couponValueOfEveryRow(benchmark::State& state) {
    const Cart cart = bigCart(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        int64_t sum = 0;
        for (const auto& row : cart) {
            // One walk of the cart per product row makes the work grow with the square of the
            // cart's size; the two sizes registered below show that growth.
            if (!row->isCoupon()) sum += CartItemPrice::getCouponValueOnCartItemRoundedValue(cart, *row);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(couponValueOfEveryRow)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// Builds the same carts as the row-by-row bench, so the times at equal arguments compare directly.
void couponValueOfEveryRowInOnePass(benchmark::State& state) {
    const Cart cart = bigCart(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CartItemPrice::getCouponValueOnEveryCartItemRoundedValue(cart));
}
BENCHMARK(couponValueOfEveryRowInOnePass)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The two-decimal rounding of the unit prices, on prices after percentage coupons.
void twoDecimals(benchmark::State& state) {
    std::vector<double> prices;
    // Computed ahead so that the arithmetic stays out of the timing. For i = 1: 135 * 99 / 100.0 *
    // 0.93 = 124.2945, which has decimals to round away.
    for (int i = 0; i < 1024; ++i) prices.push_back((98 + i * 37 % 2000) * (100 - i % 30) / 100.0 * 0.93);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(MoneyRounding::twoDecimals(prices[i++ % prices.size()]));
}
BENCHMARK(twoDecimals);

void renumber(benchmark::State& state) {
    Cart cart = bigCart(static_cast<size_t>(state.range(0)));
    // The cart carries over between iterations and bigCart has already numbered it, so this times
    // renumbering a numbered cart, without a copy.
    for (auto _ : state) {
        ReMatchId::internalRematchIndexWithId(cart);
        benchmark::DoNotOptimize(cart.data());
    }
}
BENCHMARK(renumber)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
