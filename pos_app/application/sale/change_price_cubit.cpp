/*
 * Reads the price typed for one row, works out what it means and builds the row that replaces it.
 * Typing and confirming both go through typed(), so one rule judges the text each time. The row
 * the dialog was opened with stays unchanged; confirm hands back a fresh one.
 */
#include "application/sale/change_price_cubit.h"

#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/changed_price_cart_item_dto.h"
#include "domain/dtos/discount_dto.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

std::string staffDiscountText(const CartItemEntity& row) {
    return std::to_string(row.staffDiscount() ? row.staffDiscount()->yen() : 0);
}

}  // namespace

ChangePriceCubit::ChangePriceCubit(CartItem row) : StateHolder(ChangePriceState{}), row_(std::move(row)) {
    ChangePriceState start;
    start.discount = staffDiscountText(*row_);
    emit(std::move(start));
}

int64_t ChangePriceCubit::price() const { return row_->product() ? row_->product()->price() : 0; }

double ChangePriceCubit::priceIncludeTax() const { return row_->product() ? row_->product()->priceIncludeTax() : 0; }

std::string ChangePriceCubit::productName() const {
    return row_->product() ? row_->product()->name25().value_or("") : std::string();
}

std::optional<int64_t> ChangePriceCubit::typed(ChangePriceState& state) const {
    state.error.clear();
    if (state.newPrice.empty() || state.newPrice == "0") return std::nullopt;
    const auto value = readAmount(state.newPrice);
    debugLog()->debug("newPrice: {}", value ? std::to_string(*value) : state.newPrice);
    if (!value) return std::nullopt;
    debugLog()->debug("price: {} ", price());
    // Above the list price the value is still returned, so onNewPrice can work out the negative
    // discount; the message is what makes confirm refuse it. With a list price of 500, 600 gives
    // -100 and a message, while 450 gives 50 and none.
    if (*value > price()) state.error = S::current().error_pos_022();
    return value;
}

void ChangePriceCubit::onNewPrice(const std::string& text) {
    ChangePriceState next = state();
    next.newPrice = text;
    if (const auto value = typed(next)) {
        const int64_t discount = price() - *value;
        next.discount = std::to_string(discount);
        next.newPriceIncludeTax =
            row_->product() ? FormatMoney::formatMoney(
                                  row_->product()->getPriceAfterDiscountIncludeTax(static_cast<double>(discount)))
                            : std::string();
    } else {
        // No new price: the price with tax empties and the row's own price change is what stays.
        next.discount = staffDiscountText(*row_);
        next.newPriceIncludeTax.clear();
    }
    emit(std::move(next));
}

std::optional<CartItem> ChangePriceCubit::confirm() {
    ChangePriceState checked = state();
    const auto value = typed(checked);
    emit(checked);
    if (!checked.error.empty()) return std::nullopt;
    const CartItemValues values{.idRM = row_->idRM(), .quantityRM = row_->quantity()};
    // No value and a price equal to the list price both end in 0 here, and so in a plain row. That
    // row takes over the id and quantity but no staff discount, which is how an earlier price
    // change is undone.
    const int64_t discount = value ? price() - *value : 0;
    if (discount == 0) return std::make_shared<const CartItemDto>(row_->product(), values);
    CartItemValues changed = values;
    changed.staffDiscountRM = StaffDiscountDto::fromYen(discount);
    return std::make_shared<const ChangedPriceCartItemDto>(row_->product(), changed);
}

}  // namespace pos
