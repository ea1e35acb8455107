#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/store_dto.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// What printing a receipt reads about a stored sale. The sale-history and
// store services answer these; each call may fail with their errors.
class ReceiptDataSource {
public:
    virtual ~ReceiptDataSource() = default;
    // The sale's cart rows in the stored cart's order.
    virtual Cart getListCartItemByOrderId(const std::string& orderUuid) = 0;
    // The coupons the store server issued for the sale, each with its
    // picture's address where known. Fails when they cannot be read, so that
    // a receipt printed without them is never mistaken for one without any.
    virtual std::vector<CouponDto> getCouponsReceivedByOrder(const std::string& orderUuid) = 0;
    // The store with that id; fails when there is none.
    virtual StoreDto getCurrentById(int64_t storeId) = 0;
};

}  // namespace pos
