#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/date_time.h"
#include "domain/core/record.h"

namespace pos {

// A staff user's working period on an activity log, a row of
// `activity_log_user_links`. A period without an end time is still open.
struct ActivityLogUserLinksDto {
    std::string activityLogIdRM{};
    std::optional<DateTime> endWorkingTimeRM{};
    std::optional<DateTime> startWorkingTimeRM{};
    int64_t userIdRM = 0;
    std::optional<int64_t> storeIdRM{};
    std::optional<std::string> uuidRM{};
    // The key of the login that opened the period, chosen before it was sent.
    std::optional<std::string> requestKeyRM{};

    static constexpr auto columns() {
        return std::tuple{field("activity_log_id", &ActivityLogUserLinksDto::activityLogIdRM),
                          field("end_working_time", &ActivityLogUserLinksDto::endWorkingTimeRM),
                          field("start_working_time", &ActivityLogUserLinksDto::startWorkingTimeRM),
                          field("user_id", &ActivityLogUserLinksDto::userIdRM),
                          field("store_id", &ActivityLogUserLinksDto::storeIdRM),
                          field("id", &ActivityLogUserLinksDto::uuidRM),
                          field("request_key", &ActivityLogUserLinksDto::requestKeyRM)};
    }

    // An absent time reads as `now`, the caller's current time: an open
    // period lasts until the moment it is asked about.
    DateTime endWorkingTime(const DateTime& now) const { return endWorkingTimeRM.value_or(now); }
    DateTime startWorkingTime(const DateTime& now) const { return startWorkingTimeRM.value_or(now); }

    // The closing process ends an open period this way.
    ActivityLogUserLinksDto copyWith(std::optional<DateTime> endWorkingTime) const {
        ActivityLogUserLinksDto copy = *this;
        copy.endWorkingTimeRM = endWorkingTime;
        return copy;
    }
};

}  // namespace pos
