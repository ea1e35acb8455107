#pragma once

#include <functional>
#include <memory>

#include "domain/dtos/customer_dto.h"
#include "domain/entities/cart_item_entity.h"

class QWidget;

namespace pos {

struct CheckOutScope;
class CheckOutCubit;

// What a tap on a product row of the cart opens: the action options, then the
// chosen action's dialog. The dialogs work on a copy of the row; what they
// answer goes to the checkout, which applies it to the row the cashier saw if
// it is still in the cart. After every dialog the keyboard focus goes back to
// the scan area around `host`.
class ProductActions {
public:
    // The price negotiation for the member and the row's product; it calls
    // `closed` when its form has closed.
    using Negotiation =
        std::function<void(const CartItem& row, const CustomerDto& member, std::function<void()> closed)>;

    ProductActions(CheckOutCubit& checkOut, const CheckOutScope& scope, QWidget* host, Negotiation negotiation = {});

    // `closed` runs once the options have closed (the row's highlight goes then).
    void show(const CartItem& row, const std::shared_ptr<const CustomerDto>& member, std::function<void()> closed);

private:
    CheckOutCubit& checkOut_;
    const CheckOutScope& scope_;
    QWidget* host_;
    Negotiation negotiation_;
};

}  // namespace pos
