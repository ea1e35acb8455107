#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/coupon_dto.h"

namespace pos {

// The coupons the register knows (table `coupons`).
class LocalCouponRepository {
public:
    virtual ~LocalCouponRepository() = default;

    // The newest coupon (highest id) with the code: codes are not unique.
    // None when no coupon has the code; a failing lookup fails, it is never
    // taken for a missing coupon.
    virtual std::optional<CouponDto> getByCode(const std::string& code) = 0;
    // Sets `status` (1 active, 2 deactivated) on each coupon in turn; the
    // copies carry the new status.
    virtual std::vector<CouponDto> updateStatus(const std::vector<CouponDto>& coupons, int64_t status) = 0;
    // Sets `status` on the coupons with these codes that do not have it yet,
    // in one statement, and answers the codes that changed. Two sales that
    // mark one coupon used at once: only the first one changes it.
    virtual std::vector<std::string> updateStatusByCodes(const std::vector<std::string>& codes,
                                                         CouponStatus status) = 0;
    // Stores the coupons the store server issued; a coupon already stored
    // takes only the new discount amount, order and amount condition. Their
    // times are moments and are stored as the register's local wall-clock
    // time: "2026-12-14T15:00:00Z" as 2026-12-15 00:00 in Tokyo.
    virtual std::vector<CouponDto> rawAddAll(const std::vector<CouponDto>& coupons) = 0;
    // The coupons issued for one order, each with its policy's picture.
    virtual std::vector<CouponDto> findByInvoiceUuid(const std::string& orderId) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
