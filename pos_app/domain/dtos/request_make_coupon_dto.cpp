/*
 * Assembles the coupon request for a paid sale from the stored order, the cart and an optional
 * member.
 */
#include "domain/dtos/request_make_coupon_dto.h"

#include "domain/dtos/customer_dto.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/product_dto.h"

namespace pos {

RequestMakeCouponDto RequestMakeCouponDto::fromOrder(const OrderDto& order, const Cart& cart,
                                                     const CustomerDto* member) {
    RequestMakeCouponDto request;
    request.invoiceAmount = order.finalBill();
    request.invoiceId = order.uuidRM.value_or("");
    request.storeCode = order.storeCodeRM.value_or("");
    for (const CartItem& row : cart) {
        if (row->isCoupon()) continue;
        // Rows are not merged: one product on two rows with quantities 1 and 2 gives two entries.
        request.productList.push_back({row->product()->code(), row->quantity()});
    }
    if (member != nullptr) request.customerId = std::to_string(member->id());
    return request;
}

}  // namespace pos
