/*
 * Serves the coupon repository interface from the local database through one coupon data source,
 * built from the connection source that the constructor takes. Status changes work on a whole list
 * per call, given either as coupon records or as bare codes.
 */
#pragma once

#include "domain/repositories/local_coupon_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalCouponRepositoryImpl : public LocalCouponRepository {
public:
    explicit LocalCouponRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}

    std::optional<CouponDto> getByCode(const std::string& code) override;
    std::vector<CouponDto> updateStatus(const std::vector<CouponDto>& coupons, int64_t status) override;
    std::vector<std::string> updateStatusByCodes(const std::vector<std::string>& codes, CouponStatus status) override;
    std::vector<CouponDto> rawAddAll(const std::vector<CouponDto>& coupons) override;
    std::vector<CouponDto> findByInvoiceUuid(const std::string& orderId) override;
    void createDB() override;

private:
    LocalCouponDataSource dataSource_;
};

}  // namespace pos
