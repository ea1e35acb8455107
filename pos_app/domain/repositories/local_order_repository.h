#pragma once

#include <cstdint>
#include <optional>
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
    // The number the next order code of `now`'s local day takes: one past
    // the highest number of the day's codes ("yyyyMMdd" of that day and the
    // number; order times are the register's wall-clock times, whatever the
    // server's zone), 0 for the day's first. An undone sale leaves a gap, so
    // the number never falls back to one that a stored code holds. Inside a
    // transaction it first takes the day's lock (lockDay), so two registers
    // never draw the same number.
    virtual int64_t countToday(const DateTime& now) = 0;
    // Inside a transaction: waits for the lock of `now`'s local day and holds
    // it until the transaction ends. A sale of that day still being stored
    // holds it too, so what is read after it is the sale's final state. The
    // lock is asked for with the unit's next statement, ahead of it.
    virtual void lockDay(const DateTime& now) = 0;
    // The order the register `posId` stored under `code`; none when there is none.
    virtual std::optional<OrderDto> getByCode(const std::string& code, const std::string& posId) = 0;
    // An id that no order has is no error.
    virtual void deleteById(const std::string& uuid) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
