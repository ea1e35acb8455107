#pragma once

#include <memory>

#include "application/printing/receipt_data_source.h"
#include "application/register/store_service.h"
#include "application/sale/order_detail_service.h"

namespace pos {

// What the receipt reads of a stored sale, from the sale history and the
// store service. Unlike the history's own read, the issued coupons' read
// fails when they cannot be read, so the receipt can tell the cashier.
class OrderReceiptDataSource : public ReceiptDataSource {
public:
    OrderReceiptDataSource(std::shared_ptr<OrderDetailService> orders, std::shared_ptr<StoreService> stores)
        : orders_(std::move(orders)), stores_(std::move(stores)) {}

    Cart getListCartItemByOrderId(const std::string& orderUuid) override {
        return orders_->getListCartItemByOrderId(orderUuid);
    }
    std::vector<CouponDto> getCouponsReceivedByOrder(const std::string& orderUuid) override {
        return orders_->findCouponsReceivedByOrder(orderUuid);
    }
    StoreDto getCurrentById(int64_t storeId) override { return stores_->getCurrentById(storeId); }

private:
    std::shared_ptr<OrderDetailService> orders_;
    std::shared_ptr<StoreService> stores_;
};

}  // namespace pos
