#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/core/date_time.h"
#include "domain/dtos/order_dto.h"

namespace pos {

// The headers of the register's paid sales (table `orders`). A service that
// stores a sale as one unit runs these calls inside one transaction of the
// shared connection.
class LocalOrderRepository {
public:
    virtual ~LocalOrderRepository() = default;

    // The stored header with the id the database gave it.
    virtual OrderDto add(const OrderDto& order) = 0;
    // NotFoundByOrderUuid when no order has the id or the read fails.
    virtual OrderDto getByUuid(const std::string& uuid) = 0;
    // A member's orders with `order_time` in [start, end], newest first and,
    // within one time, by descending id, so pages neither repeat nor skip.
    virtual std::vector<OrderDto> getByCustomerCodeWhereTimeRage(const std::string& customerCode, const DateTime& end,
                                                                 int limit, int offset, const DateTime& start) = 0;
    // Orders whose `order_time` falls on the register's current local day
    // (order times are the register's wall-clock times, whatever the server's
    // zone). Inside a transaction the count is taken under a lock of that
    // day, held until the transaction ends, so two registers never count the
    // same number.
    virtual int64_t countToday() = 0;
    // An id that no order has is no error.
    virtual void deleteById(const std::string& uuid) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
