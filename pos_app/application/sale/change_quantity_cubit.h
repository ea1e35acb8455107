#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "domain/dtos/product_dto.h"
#include "platform/state_holder.h"

namespace pos {

// What the quantity dialog shows: the quantity typed (none while the field is
// empty) and the message under the field.
struct ChangeQuantityState {
    std::optional<int64_t> quantity;
    std::string error;

    // Confirmation needs a quantity of at least 1 in the field.
    bool canConfirm() const { return quantity && *quantity > 0; }
    bool operator==(const ChangeQuantityState&) const = default;
};

// The quantity dialog's holder. The field starts empty and only the keypad
// fills it (grouped digits, at most kMaxDigits); it follows the field's text.
class ChangeQuantityCubit : public StateHolder<ChangeQuantityState> {
public:
    static constexpr int kMaxDigits = 8;
    // The dialog's answer: the product's id (-1 without one) and the quantity.
    using Chosen = std::pair<int64_t, int64_t>;

    explicit ChangeQuantityCubit(std::shared_ptr<const ProductDto> product);

    // The product's 25-character name, empty without one.
    std::string productName() const;
    // The field's text changed.
    void onChanged(const std::string& text);
    // The answer Confirmation gives; none while it is disabled.
    std::optional<Chosen> chosen() const;

private:
    std::shared_ptr<const ProductDto> product_;
};

}  // namespace pos
