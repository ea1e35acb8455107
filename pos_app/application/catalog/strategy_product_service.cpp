/*
 * Applies a member's negotiated prices to cart rows, and stores and looks up such prices. A single
 * row is priced with one lookup, a whole cart through pricesOf(), which asks for all its codes
 * together. Rows are not changed in place: a priced row is a new object built from the old one.
 * insert() and lookUp() are tied by the request key, under which a stored price can be found
 * again.
 */
#include "application/catalog/strategy_product_service.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "application/settled_write.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "platform/debug_log.h"
#include "platform/write_key.h"

namespace pos {

namespace {

// The rebuilt row keeps the old row's id and staff discount. The quantity is passed separately
// because coupon rows are rebuilt with 1.
CartItemValues valuesOf(const CartItemEntity& row, int64_t quantity) {
    return CartItemValues{row.id(), quantity, row.staffDiscount()};
}

CartItem strategyRow(const CartItemEntity& row, const StrategyProductDto& price) {
    return std::make_shared<const StrategyCartItemDto>(std::make_shared<const StrategyProductDto>(price), row.product(),
                                                       valuesOf(row, row.quantity()));
}

// The member's newest price of each product of the cart, by product code.
std::map<std::string, StrategyProductDto> pricesOf(LocalStrategyProductRepository& prices, const Cart& rows,
                                                   const CustomerDto& member) {
    // A set, so a product on several rows is asked for once.
    std::set<std::string> codes;
    for (const auto& row : rows) {
        if (!row->isCoupon()) codes.insert(row->product()->code());
    }
    std::map<std::string, StrategyProductDto> byCode;
    // A cart that is empty or holds just coupons needs no query.
    if (codes.empty()) return byCode;
    for (auto& price : prices.getListByCustomerCodeAndProductInListProductCode(
             member.codeRM.value_or(""), std::vector<std::string>(codes.begin(), codes.end()))) {
        // emplace keeps the first price met for a code, so if the repository lists several, the
        // newest has to come first.
        byCode.emplace(price.productCode(), std::move(price));
    }
    return byCode;
}

}  // namespace

CartItem StrategyProductService::handleStrategyProduct(const CartItem& row, const std::optional<CustomerDto>& member) {
    // Without a member, or for a coupon, the very same row is returned and nothing is read.
    if (!member || row->isCoupon()) return row;
    debugLog()->debug("negotiated price: product {} for member {}", row->product()->code(),
                      member->codeRM.value_or(""));
    const auto price =
        prices_->getLatestByProductCodeAndCustomerCode(member->codeRM.value_or(""), row->product()->code());
    if (!price) return row;
    return strategyRow(*row, *price);
}

Cart StrategyProductService::handleNewStrategyProductsWhenChangeCustomer(const Cart& rows, const CustomerDto& member) {
    debugLog()->debug("negotiated prices: {} rows priced for member {}", rows.size(), member.codeRM.value_or(""));
    if (rows.empty()) return {};
    const auto prices = pricesOf(*prices_, rows, member);
    Cart result;
    result.reserve(rows.size());
    for (const auto& row : rows) {
        if (const auto* coupon = row->asCouponCartItem()) {
            result.push_back(
                std::make_shared<const CouponCartItemDto>(coupon->cartItemId(), coupon->coupon(), valuesOf(*row, 1)));
            continue;
        }
        const auto price = prices.find(row->product()->code());
        // A staff discount takes precedence over the negotiated price. Rows that fail this test
        // become plain cart items, so a price negotiated for the previous member does not stay on
        // the row.
        if (price != prices.end() && !row->staffDiscount()) {
            result.push_back(strategyRow(*row, price->second));
        } else {
            result.push_back(std::make_shared<const CartItemDto>(row->product(), valuesOf(*row, row->quantity())));
        }
    }
    return result;
}

Cart StrategyProductService::getUniqueStrategyProductsInCart(const Cart& rows, const CustomerDto& member) {
    const auto prices = pricesOf(*prices_, rows, member);
    Cart result;
    std::set<std::string> kept;
    for (const auto& row : rows) {
        if (row->isCoupon()) continue;
        const std::string code = row->product()->code();
        const auto price = prices.find(code);
        // The code is recorded only once a price is found, as the second test runs just then. For
        // rows A, B, A with a price for A alone, the result is the first A row with its own
        // quantity; the second A is not added to it.
        if (price == prices.end() || !kept.insert(code).second) continue;
        result.push_back(strategyRow(*row, price->second));
    }
    return result;
}

StrategyProductDto StrategyProductService::insert(const StrategyProductDto& price, const std::string& key) {
    StrategyProductDto keyed = price;
    // The key is fixed before the write starts, so the lookup and the insert below use the same
    // one even when it is newly made.
    keyed.requestKeyRM = key.empty() ? newWriteKey() : key;
    return settledWrite<StrategyProductDto>(
        *transactions_, "insertStrategyProduct", *keyed.requestKeyRM,
        [&] { return prices_->getByRequestKey(*keyed.requestKeyRM); }, [&] { return prices_->insert(keyed); });
}

std::optional<StrategyProductDto> StrategyProductService::lookUp(const std::string& key) {
    std::optional<StrategyProductDto> found;
    try {
        transactions_->run([&] {
            // The lock comes before the read, in the same transaction; reading first could miss a
            // row written by whoever still held the key's lock.
            transactions_->lockKey(key);
            found = prices_->getByRequestKey(key);
        });
    } catch (const std::exception& e) {
        debugLog()->error("negotiated price: key {} could not be looked up: {}", key, e.what());
        // A failed lookup must not look like an empty result: none tells the caller that no price
        // was found under the key, this exception that it is not known.
        throw WriteOutcomeUnknownException(key);
    }
    return found;
}

}  // namespace pos
