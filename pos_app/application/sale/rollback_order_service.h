#pragma once

#include <memory>
#include <optional>

#include "domain/dtos/customer_dto.h"
#include "domain/dtos/order_dto.h"
#include "domain/repositories/local_coupon_order_link_repository.h"
#include "domain/repositories/local_coupon_repository.h"
#include "domain/repositories/local_customer_repository.h"
#include "domain/repositories/local_order_product_link_repository.h"
#include "domain/repositories/local_order_repository.h"
#include "domain/repositories/transaction_runner.h"

namespace pos {

// Undoes a stored sale: the member's points, its coupon links, its lines, its
// header and its coupons' used state, in one transaction. A stored sale is
// final at the till (failures after storing it never undo it); this serves a
// caller that must remove one on purpose.
class RollbackOrderService {
public:
    struct Repositories {
        std::shared_ptr<LocalOrderProductLinkRepository> lines;
        std::shared_ptr<LocalOrderRepository> orders;
        std::shared_ptr<LocalCouponOrderLinkRepository> couponLinks;
        std::shared_ptr<LocalCustomerRepository> customers;
        std::shared_ptr<LocalCouponRepository> coupons;
        std::shared_ptr<TransactionRunner> transactions;
    };

    explicit RollbackOrderService(Repositories repositories) : repositories_(std::move(repositories)) {}

    // `order` as check-out answered it, with its cart rows. Never fails: a
    // failure is logged and leaves the sale as it was. The member's points
    // change back by the sale's difference, relative to their balance now;
    // the negotiated prices' use counts stay.
    void rollbackAfterRequestCouponApiFailed(const OrderDto& order, const std::optional<CustomerDto>& member);

private:
    Repositories repositories_;
};

}  // namespace pos
