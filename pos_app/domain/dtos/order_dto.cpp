/*
 * Makes changed copies of an order and a short debug text about its points. Copying also fills in
 * absent amounts, so a copy made without changes can still differ from its source.
 */
#include "domain/dtos/order_dto.h"

namespace pos {

OrderDto OrderDto::copyWith(const Changes& changes) const {
    OrderDto copy = *this;
    // The given value wins, then the present one, then 0: with 300 points stored, no change keeps
    // 300 and a given 0 stores 0.
    auto orZero = [](const std::optional<int64_t>& given, const std::optional<int64_t>& present) {
        return std::optional<int64_t>(given.value_or(present.value_or(0)));
    };
    copy.tax8ValueRM = orZero(changes.tax8Value, tax8ValueRM);
    copy.tax10ValueRM = orZero(changes.tax10Value, tax10ValueRM);
    copy.totalBillRM = orZero(changes.totalBill, totalBillRM);
    copy.finalBillRM = orZero(changes.finalBill, finalBillRM);
    copy.returnPointRM = orZero(changes.returnPoint, returnPointRM);
    copy.usedPointRM = orZero(changes.usedPoint, usedPointRM);
    // These two cannot be changed through a copy, but an absent value still becomes 0.
    copy.totalCouponDiscountRM = totalCouponDiscountRM.value_or(0);
    copy.storeIdRM = storeIdRM.value_or(0);
    // From here on an absent change keeps the present value, even an absent one, with no fallback
    // to 0.
    if (changes.cartItems) copy.cartItemsRM = changes.cartItems;
    if (changes.code) copy.codeRM = changes.code;
    if (changes.currentPoint) copy.currentPointRM = changes.currentPoint;
    if (changes.status) copy.statusRM = *changes.status;
    if (changes.totalFlyerDiscount) copy.totalFlyerDiscountRM = changes.totalFlyerDiscount;
    return copy;
}

std::string OrderDto::toStringUsedPoint() const {
    return "OrderDto{uuidRM: " + textOrNull(uuidRM) + ", codeRM: " + textOrNull(codeRM) +
           ", returnPointRM: " + textOrNull(returnPointRM) + ", currentPointRM: " + textOrNull(currentPointRM) +
           ", usedPointRM: " + textOrNull(usedPointRM) + "}";
}

}  // namespace pos
