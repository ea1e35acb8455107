/*
 * Describes a row that ties an order to an activity log, pairing its members with column names
 * through columns().
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/record.h"

namespace pos {

// An order stored during an activity log, a row of `activity_log_order_links`.
struct ActivityLogOrderLinksDto {
    // A plain text member is required, since its codec rejects null; the optional members below
    // read null as empty.
    std::string activityLogIdRM{};
    std::string orderIdRM{};
    std::optional<int64_t> storeIdRM{};
    std::optional<std::string> uuidRM{};

    static constexpr auto columns() {
        return std::tuple{field("activity_log_id", &ActivityLogOrderLinksDto::activityLogIdRM),
                          field("order_id", &ActivityLogOrderLinksDto::orderIdRM),
                          field("store_id", &ActivityLogOrderLinksDto::storeIdRM),
                          field("id", &ActivityLogOrderLinksDto::uuidRM)};
    }
};

}  // namespace pos
