#pragma once

#include <memory>
#include <optional>

#include "domain/dtos/customer_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/entities/cart_item_entity.h"
#include "domain/repositories/local_strategy_product_repository.h"
#include "domain/repositories/transaction_runner.h"

namespace pos {

// Negotiated prices in the cart: while a member is the sale's member, a
// product that the member has a negotiated price for is sold at the newest
// one. Every row handled must have its id; a row without one fails.
class StrategyProductService {
public:
    StrategyProductService(std::shared_ptr<LocalStrategyProductRepository> prices,
                           std::shared_ptr<TransactionRunner> transactions)
        : prices_(std::move(prices)), transactions_(std::move(transactions)) {}

    // The row as a negotiated-price row when the member has a price for its
    // product (whatever its staff discount), else the row itself. Coupon rows
    // and rows without a member are answered unchanged without a query.
    CartItem handleStrategyProduct(const CartItem& row, const std::optional<CustomerDto>& member);

    // The cart re-typed for a new member, in one query: rows without a staff
    // discount whose product has a price become negotiated-price rows, coupon
    // rows stay coupon rows, every other row becomes a plain row carrying its
    // staff discount. Ids and order do not change.
    Cart handleNewStrategyProductsWhenChangeCustomer(const Cart& rows, const CustomerDto& member);

    // The negotiated-price rows the member's prices make of the cart, one per
    // product code, in cart order.
    Cart getUniqueStrategyProductsInCart(const Cart& rows, const CustomerDto& member);

    // Stores a new negotiation as it is; it becomes the member's current price.
    // `key` (a new one when empty) is stored with it: a price of that key
    // already stored answers that row and stores nothing more, and a lost
    // answer is settled by looking the key up (settledWrite).
    StrategyProductDto insert(const StrategyProductDto& price, const std::string& key = {});
    // The price a save of `key` stored, or none; WriteOutcomeUnknownException
    // when it cannot be read.
    std::optional<StrategyProductDto> lookUp(const std::string& key);

private:
    std::shared_ptr<LocalStrategyProductRepository> prices_;
    std::shared_ptr<TransactionRunner> transactions_;
};

}  // namespace pos
