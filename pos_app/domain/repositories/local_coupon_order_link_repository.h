#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/coupon_order_link_dto.h"

namespace pos {

// Which coupon went into which paid sale (table `order_coupon_links`).
class LocalCouponOrderLinkRepository {
public:
    virtual ~LocalCouponOrderLinkRepository() = default;

    // One statement for all links; it returns no rows, so the answer is empty.
    // Inside a unit of work it goes out with the unit's next statement, whose
    // call (or the unit's end) then fails when the links do.
    virtual std::vector<CouponOrderLinkDto> rawAddAll(const std::vector<CouponOrderLinkDto>& links) = 0;
    // A link of a stored sale with that code: the coupon was used. A failing
    // check fails, it is never taken for "not used".
    virtual std::optional<CouponOrderLinkDto> getByCouponCode(const std::string& code) = 0;
    // Those of `codes` that a sale other than `orderId` links: used elsewhere,
    // whatever their status says.
    virtual std::vector<std::string> linkedElsewhere(const std::vector<std::string>& codes,
                                                     const std::string& orderId) = 0;
    // As linkedElsewhere, but inside a unit of work the check goes out with
    // the unit's next statement, in its round trip and just before it:
    // `answered` is handed the codes once the answer has come, before that
    // statement's call returns, and never when the check or a statement sent
    // before it failed. Here it runs at once.
    virtual void linkedElsewhereLater(const std::vector<std::string>& codes, const std::string& orderId,
                                      const std::function<void(std::vector<std::string>)>& answered) {
        answered(linkedElsewhere(codes, orderId));
    }
    virtual std::vector<CouponOrderLinkDto> findByOrderId(const std::string& orderId) = 0;
    virtual void deleteByOrderId(const std::string& orderId) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
