#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/entities/cart_item_entity.h"
#include "platform/state_holder.h"

namespace pos {

// What the price dialog shows while the cashier types a new pre-tax unit
// price: the texts of its fields and the message under the new price.
struct ChangePriceState {
    // The new price as typed, grouped digits or empty.
    std::string newPrice;
    // List price minus the new price as plain digits (negative above the
    // list price); never shown, it drives the price with tax.
    std::string discount;
    // The new price with tax; empty while no new price is typed.
    std::string newPriceIncludeTax;
    std::string error;

    bool operator==(const ChangePriceState&) const = default;
};

// The price dialog's holder for one row. The row is a copy: the dialog
// answers a new row and the checkout applies it to the row with the same
// identity. A new price below the list price makes a changed-price row whose
// staff discount is the difference in yen; the list price itself, or an
// empty field or 0 (which take back a price change), give a plain row.
class ChangePriceCubit : public StateHolder<ChangePriceState> {
public:
    static constexpr int kMaxDigits = 8;

    explicit ChangePriceCubit(CartItem row);

    const CartItem& row() const { return row_; }
    // The product's pre-tax list price (0 without one) and its price with tax.
    int64_t price() const;
    double priceIncludeTax() const;
    std::string productName() const;

    // The new price field's text changed.
    void onNewPrice(const std::string& text);
    // Continue: the row to apply, or none while the new price is refused
    // (its message stays under the field).
    std::optional<CartItem> confirm();

private:
    // The new price as a number; none when empty or "0"; sets `error`.
    std::optional<int64_t> typed(ChangePriceState& state) const;

    CartItem row_;
};

}  // namespace pos
