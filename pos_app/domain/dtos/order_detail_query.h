#pragma once

#include <string>
#include <utility>

#include "domain/core/base_query.h"

namespace pos {

// What the order-detail tables show: the rows of one stored sale.
struct OrderDetailQuery : BaseQuery {
    std::string orderUuid;

    OrderDetailQuery() = default;
    explicit OrderDetailQuery(std::string uuid) : orderUuid(std::move(uuid)) {}
};

}  // namespace pos
