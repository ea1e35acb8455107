/*
 * Turns the quantity field's text into a number and a message, starting from an empty state at
 * each change so nothing of the previous text lingers, and gives the answer while that number can
 * be confirmed.
 */
#include "application/sale/change_quantity_cubit.h"

#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {

ChangeQuantityCubit::ChangeQuantityCubit(std::shared_ptr<const ProductDto> product)
    : StateHolder(ChangeQuantityState{}), product_(std::move(product)) {}

std::string ChangeQuantityCubit::productName() const {
    return product_ ? product_->name25().value_or("") : std::string();
}

void ChangeQuantityCubit::onChanged(const std::string& text) {
    ChangeQuantityState next;
    if (!text.empty()) {
        next.quantity = readAmount(text);
        if (!next.quantity) {
            // The keypad writes only grouped digits; anything else confirms nothing.
            debugLog()->error("quantity: cannot read \"{}\"", text);
            // Zero instead of no quantity, so that the test below sets the message; an empty field
            // has no quantity and stays silent.
            next.quantity = 0;
        }
        if (*next.quantity <= 0) next.error = S::current().can_smaller_than_zero();
    }
    emit(std::move(next));
}

std::optional<ChangeQuantityCubit::Chosen> ChangeQuantityCubit::chosen() const {
    if (!state().canConfirm()) return std::nullopt;
    return Chosen{product_ ? product_->id() : -1, *state().quantity};
}

}  // namespace pos
