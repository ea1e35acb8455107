#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/date_time.h"
#include "domain/core/record.h"

namespace pos {

// One business day of one register, a row of `activity_logs`. A log with a
// closing time has ended.
struct ActivityLogsDto {
    std::optional<DateTime> openingTimeRM{};
    std::optional<DateTime> closingTimeRM{};
    std::optional<int64_t> startingCashRM{};  // the float of the opening that began the log
    std::optional<int64_t> endingCashRM{};
    std::optional<std::string> posIdRM{};
    std::optional<DateTime> loginTimeRM{};  // the latest login on this log
    std::optional<int64_t> storeIdRM{};
    std::optional<std::string> uuidRM{};
    // The key of the closing that closed the log, chosen before it was sent.
    std::optional<std::string> closingKeyRM{};
    // The key of the latest login that opened the log or set its login time.
    std::optional<std::string> loginKeyRM{};

    static constexpr auto columns() {
        return std::tuple{field("opening_time", &ActivityLogsDto::openingTimeRM),
                          field("closing_time", &ActivityLogsDto::closingTimeRM),
                          field("starting_cash", &ActivityLogsDto::startingCashRM),
                          field("ending_cash", &ActivityLogsDto::endingCashRM),
                          field("pos_id", &ActivityLogsDto::posIdRM),
                          field("login_time", &ActivityLogsDto::loginTimeRM),
                          field("store_id", &ActivityLogsDto::storeIdRM),
                          field("id", &ActivityLogsDto::uuidRM),
                          field("closing_key", &ActivityLogsDto::closingKeyRM),
                          field("login_key", &ActivityLogsDto::loginKeyRM)};
    }
};

}  // namespace pos
