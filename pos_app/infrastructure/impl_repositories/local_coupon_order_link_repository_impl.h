/*
 * Access to the links between coupons and orders, over the data source made from the constructor's
 * connection. The check for use by another order comes in a waiting and a callback form.
 */
#pragma once

#include "domain/repositories/local_coupon_order_link_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalCouponOrderLinkRepositoryImpl : public LocalCouponOrderLinkRepository {
public:
    explicit LocalCouponOrderLinkRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}

    // Hands the links over for sending and answers an empty list, even when there were links to
    // store.
    std::vector<CouponOrderLinkDto> rawAddAll(const std::vector<CouponOrderLinkDto>& links) override;
    std::optional<CouponOrderLinkDto> getByCouponCode(const std::string& code) override;
    std::vector<std::string> linkedElsewhere(const std::vector<std::string>& codes,
                                             const std::string& orderId) override;
    // The callback may run before this returns, as it does for an empty list of codes, or
    // afterwards; what it refers to must live until then.
    void linkedElsewhereLater(const std::vector<std::string>& codes, const std::string& orderId,
                              const std::function<void(std::vector<std::string>)>& answered) override;
    std::vector<CouponOrderLinkDto> findByOrderId(const std::string& orderId) override;
    void deleteByOrderId(const std::string& orderId) override;
    void createDB() override;

private:
    LocalCouponOrderLinksDataSource dataSource_;
};

}  // namespace pos
