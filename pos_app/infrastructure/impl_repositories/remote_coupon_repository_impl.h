/*
 * Declares the coupon calls to the store server, both made through one owned API data source.
 */
#pragma once

#include "domain/repositories/remote_coupon_repository.h"
#include "infrastructure/data_sources/api_coupon_data_source.h"

namespace pos {

class RemoteCouponRepositoryImpl : public RemoteCouponRepository {
public:
    explicit RemoteCouponRepositoryImpl(ApiCouponDataSource dataSource) : dataSource_(std::move(dataSource)) {}

    std::vector<ResponseUsedCouponEntity> postCheckUsed(const std::vector<std::string>& codes) override;
    // Throws CouponIssueOutcomeUnknownException when the server may already have issued the
    // coupons, and RemoteCouponException for other failures.
    std::vector<ResponseCouponDto> postMakeCoupon(const RequestMakeCouponDto& request) override;

private:
    ApiCouponDataSource dataSource_;
};

}  // namespace pos
