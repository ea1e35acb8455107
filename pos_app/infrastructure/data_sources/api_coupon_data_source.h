#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/core/json.h"
#include "domain/dtos/request_make_coupon_dto.h"
#include "infrastructure/http/http_client.h"

namespace pos {

// The store server's coupon endpoints. Bodies travel inside {"data": ...}.
class ApiCouponDataSource {
public:
    explicit ApiCouponDataSource(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // The decoded reply body of each call.
    Json postCheckUsed(const std::vector<std::string>& codes);
    Json postMakeCoupon(const RequestMakeCouponDto& request);

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace pos
