#pragma once

#include <string>
#include <vector>

#include "domain/dtos/order_product_link_dto.h"

namespace pos {

// The sold lines of the register's paid sales (table `order_product_links`).
class LocalOrderProductLinkRepository {
public:
    virtual ~LocalOrderProductLinkRepository() = default;

    // One statement: all lines or none. Answers the lines as given with the
    // ids the database gave them. Any failure, an empty list included, is
    // AddListOrderProductLinkException.
    virtual std::vector<OrderProductLinkDto> addAll(const std::vector<OrderProductLinkDto>& lines) = 0;
    // As addAll, for a caller that uses no id. Inside a unit of work the
    // lines go out with the unit's next statement, and their failure (still
    // AddListOrderProductLinkException) fails that statement or the unit's end.
    virtual void addAllWithoutIds(const std::vector<OrderProductLinkDto>& lines) = 0;
    // In no particular order; the caller puts them back into cart order.
    virtual std::vector<OrderProductLinkDto> getByOrderId(const std::string& orderId) = 0;
    virtual void deleteByOrderId(const std::string& orderId) = 0;
    virtual void createDb() = 0;
    virtual void removeTriggers() = 0;
};

}  // namespace pos
