#pragma once

#include <vector>

#include "application/tables/simple_table_manager.h"
#include "domain/core/basic_query.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// The rows of the cart table, as the checkout state last gave them, and the
// row the cashier tapped. The table never asks a row source for rows and
// hands no row back.
class CartTableManager : public SimpleTableManager<CartItem, BasicQuery> {
public:
    using SimpleTableManager::SimpleTableManager;

    // The tapped row; none clears the selection.
    void setSelectedItem(CartItem row) { selected_ = std::move(row); }
    const CartItem& selectedItem() const { return selected_; }
    // True when `row` is the tapped row, wherever it stands now: the rows
    // are renumbered by every change of the cart, so a product row is known
    // by its product and a coupon row by its coupon's code.
    bool isItemSelected(const CartItem& row) const { return selected_ && row && sameRow(*selected_, *row); }

    static bool sameRow(const CartItemEntity& a, const CartItemEntity& b);

private:
    CartItem selected_;
};

}  // namespace pos
