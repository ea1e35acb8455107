#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "domain/core/record.h"

namespace pos {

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
