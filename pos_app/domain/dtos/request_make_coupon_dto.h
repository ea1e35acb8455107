#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "domain/core/record.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

struct OrderDto;
struct CustomerDto;

// One product row of a paid cart, as the coupon issue request lists it.
struct RequestMakeCouponProduct {
    std::string productCode;
    int64_t quantity = 0;

    bool operator==(const RequestMakeCouponProduct&) const = default;

    static constexpr auto columns() {
        return std::tuple{field("productCode", &RequestMakeCouponProduct::productCode),
                          field("quantity", &RequestMakeCouponProduct::quantity)};
    }
};

// The body of a request for new coupons after a paid sale; only ever written.
struct RequestMakeCouponDto {
    int64_t invoiceAmount = 0;
    std::string invoiceId;
    std::vector<RequestMakeCouponProduct> productList;
    std::string storeCode;
    std::optional<std::string> customerId;  // null for a sale without a member

    bool operator==(const RequestMakeCouponDto&) const = default;

    // The request for the stored sale `order` of `cart`: its final bill,
    // UUID and store code (0 and empty texts where absent), one product per
    // row that is not a coupon row, in cart order, and the member's id as
    // text (null for a sale without a member).
    static RequestMakeCouponDto fromOrder(const OrderDto& order, const Cart& cart, const CustomerDto* member);

    static constexpr auto columns() {
        return std::tuple{field("invoiceAmount", &RequestMakeCouponDto::invoiceAmount),
                          field("invoiceId", &RequestMakeCouponDto::invoiceId),
                          field("productList", &RequestMakeCouponDto::productList),
                          field("storeCode", &RequestMakeCouponDto::storeCode),
                          field("customerId", &RequestMakeCouponDto::customerId)};
    }
};

using RequestMakeCouponEntity = RequestMakeCouponDto;

}  // namespace pos
