#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>

#include "application/outcome.h"
#include "application/sale/check_out_payment.h"
#include "domain/dtos/contract_product_dto.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/pos_dto.h"
#include "domain/dtos/user_dto.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// The sale being rung up at the checkout. A value: an operation publishes a
// new state and never changes one in place. Records are shared, immutable and
// compared by identity (each read makes a new one); rows compare by value, in
// order.
struct CheckOutState {
    // Newest product row first, each product row's coupon rows directly above it.
    Cart cartItems;
    std::shared_ptr<const CustomerDto> customer;
    std::shared_ptr<const UserDto> cashier;
    std::shared_ptr<const PosDto> pos;
    // A held cart of this register waits to be restored.
    bool reserved = false;
    // Staff cards, resp. members, taken so far: each change counts once, so
    // the page acts on a count it has not seen without writing back.
    uint64_t cashierChanges = 0;
    uint64_t customerChanges = 0;
    bool isLoading = false;
    // Negotiated-price rows of the member to announce; none once announced.
    std::optional<Cart> strategyItems;
    // How the last operation ended; its failure is checkOutFailureMessage's text.
    Outcome outcome;
    // The last sale was paid.
    bool finished = false;
    // The price negotiated last on this page.
    std::shared_ptr<const ContractProductDto> newNegotiation;
    // A payment of this cart whose COMMIT lost its answer and that could not
    // be looked up: it may be stored. The cart stays as it is until the next
    // payment's look-up settles it. Compared by identity.
    std::shared_ptr<const OrderDto> unsettledSale;
    // The payment that holds the cart, if one does.
    CheckOutPayment payment;

    // An empty sale: no rows, no member, no failure; the cashier, the
    // register, the held-cart flag and the counts stay.
    static CheckOutState clear(const CheckOutState& state);
    // The same after a paid sale, with `finished` set.
    static CheckOutState checkOutFinished(const CheckOutState& state);
    // The failure to show over the sale as it is, a new outcome: rows,
    // member, cashier, register, held-cart flag, `finished`, the counts and
    // an unsettled payment stay; no loading, no notices, no open payment.
    static CheckOutState failed(std::exception_ptr error, const CheckOutState& state);

    bool operator==(const CheckOutState& other) const;
};

// Rows equal one by one, in order.
bool sameRows(const Cart& a, const Cart& b);

// "CheckOutState(cartItems: [...], customer: ..., ...)" for test failures and the debug log.
std::ostream& operator<<(std::ostream& out, const CheckOutState& state);

}  // namespace pos
