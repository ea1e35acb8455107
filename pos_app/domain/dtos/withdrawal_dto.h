#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/date_time.h"
#include "domain/core/record.h"

namespace pos {

// Money taken out of the till, a row of `withdrawal`. The id stays absent
// until the database assigns it.
struct WithdrawalDto {
    std::optional<int64_t> idRM{};
    std::optional<std::string> userCodeRM{};
    std::optional<int64_t> withdrawMoneyRM{};
    std::optional<std::string> posIdRM{};
    std::optional<DateTime> withdrawTimeRM{};
    std::optional<std::string> activityLogIdRM{};
    std::optional<std::string> noteRM{};
    std::optional<std::string> activityLogUserLinkIdRM{};
    // Chosen before the row is sent, so a lost answer can be looked up.
    std::optional<std::string> requestKeyRM{};

    static constexpr auto columns() {
        return std::tuple{field("id", &WithdrawalDto::idRM),
                          field("user_code", &WithdrawalDto::userCodeRM),
                          field("withdraw_money", &WithdrawalDto::withdrawMoneyRM),
                          field("pos_id", &WithdrawalDto::posIdRM),
                          field("withdraw_time", &WithdrawalDto::withdrawTimeRM),
                          field("activity_log_id", &WithdrawalDto::activityLogIdRM),
                          field("note", &WithdrawalDto::noteRM),
                          field("activity_log_user_link_id", &WithdrawalDto::activityLogUserLinkIdRM),
                          field("request_key", &WithdrawalDto::requestKeyRM)};
    }
};

}  // namespace pos
