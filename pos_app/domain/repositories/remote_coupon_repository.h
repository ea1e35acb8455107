#pragma once

#include <string>
#include <vector>

#include "domain/dtos/request_make_coupon_dto.h"
#include "domain/dtos/response_coupon_dto.h"
#include "domain/dtos/response_used_coupon_dto.h"

namespace pos {

// The store server's coupon API.
class RemoteCouponRepository {
public:
    virtual ~RemoteCouponRepository() = default;
    // One answer per element of the server's list, in its order. Failures pass on unchanged.
    virtual std::vector<ResponseUsedCouponEntity> postCheckUsed(const std::vector<std::string>& codes) = 0;
    // A refusal, or a request that never left, is RemoteCouponException; a
    // request whose answer was lost is CouponIssueOutcomeUnknownException.
    virtual std::vector<ResponseCouponDto> postMakeCoupon(const RequestMakeCouponDto& request) = 0;

    // The requested codes that the answer does not confirm as available: a
    // code answered with `available` false, or not answered at all.
    static std::vector<std::string> unavailableCodes(const std::vector<std::string>& requested,
                                                     const std::vector<ResponseUsedCouponEntity>& answers);
};

}  // namespace pos
