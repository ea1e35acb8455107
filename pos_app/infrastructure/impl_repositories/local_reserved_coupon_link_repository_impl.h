/*
 * Stores the coupon links of held carts and reads them back joined with their coupons.
 */
#pragma once

#include "domain/repositories/local_reserved_coupon_link_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalReservedCouponLinkRepositoryImpl : public LocalReservedCouponLinkRepository {
public:
    explicit LocalReservedCouponLinkRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}

    std::vector<ReservedCouponLinkDto> insert(const std::vector<ReservedCouponLinkDto>& links) override;
    // Raw rows, because each mixes the link's columns, prefixed "rcp.", with those of the coupon.
    std::vector<Json> getByReservedIdJoinWithCouponTable(int64_t reservedId) override;
    void createDB() override;

private:
    LocalReservedCouponLinkDataSource dataSource_;
};

}  // namespace pos
