#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/dtos/order_dto.h"
#include "domain/repositories/local_order_repository.h"
#include "platform/clock.h"

namespace pos {

// A member's sales of the last year, newest first, a page at a time.
class CheckOutHistoryService {
public:
    CheckOutHistoryService(std::shared_ptr<LocalOrderRepository> orders, std::shared_ptr<const Clock> clock)
        : orders_(std::move(orders)), clock_(std::move(clock)) {}

    // The sales from the start of the same minute one year ago until now;
    // at most `limit`, after skipping `offset`. A database failure reaches
    // the caller.
    std::vector<OrderDto> getByCustomerCode(const std::string& customerCode, int limit, int offset);

private:
    std::shared_ptr<LocalOrderRepository> orders_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace pos
