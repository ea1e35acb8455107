#pragma once

#include "domain/repositories/cart_repository.h"

namespace pos {

// Stores nothing: the cart table hands a changed row here only to have it
// logged.
class CartRepositoryImpl final : public CartRepository {
public:
    std::vector<CartItem> getPaginationData(const Pagination& page, const std::optional<BasicQuery>& query) override;
    std::vector<CartItem> getAllByQuery(const BasicQuery& query) override;
    int64_t countRecords(const BasicQuery& query) override;
    void add(const CartItem& row) override;
    // Writes "update item: " and the row's text to the debug log.
    void update(const CartItem& row) override;
};

}  // namespace pos
