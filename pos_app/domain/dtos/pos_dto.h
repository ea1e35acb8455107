#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/core/record.h"
#include "domain/dtos/dto_codecs.h"
#include "domain/dtos/pos_status.h"

namespace pos {

// The register's own row in `pos`, found by the machine's device id.
struct PosDto {
    std::optional<std::string> nameRM{};
    std::string idRM{};  // empty until the database has assigned the UUID
    std::optional<int64_t> userIdRM{};
    std::optional<int64_t> exchangeMoneyRM{};
    std::optional<std::string> storeOpeningDateRM{};
    std::optional<double> castRM{};
    std::optional<std::string> closingTimeRM{};
    std::optional<double> dailyRevenueRM{};
    std::optional<PosStatus> postStatusRM{};
    std::string deviceIdRM{};
    std::string productIdRM{};
    std::optional<int64_t> storeIdRM{};
    bool isConfiguredRM = false;

    static constexpr auto columns() {
        return std::tuple{field("name", &PosDto::nameRM),
                          field("id", &PosDto::idRM),
                          field("user_id", &PosDto::userIdRM),
                          field("exchange_money", &PosDto::exchangeMoneyRM),
                          field("store_opening_date", &PosDto::storeOpeningDateRM),
                          field("cast", &PosDto::castRM, AbsentWrittenAs<double>{0}),
                          field("closingTime", &PosDto::closingTimeRM, AbsentWrittenAs<std::string, const char*>{""}),
                          field("dailyRevenue", &PosDto::dailyRevenueRM, AbsentWrittenAs<double>{0}),
                          field("postStatus", &PosDto::postStatusRM, AbsentWrittenAs<PosStatus>{PosStatus::closed}),
                          field("device_id", &PosDto::deviceIdRM),
                          field("product_id", &PosDto::productIdRM),
                          field("store_id", &PosDto::storeIdRM),
                          field("is_configured", &PosDto::isConfiguredRM, OrDefault<bool>{false})};
    }

    // The columns that an insert writes and reads back; the other keys belong
    // to the register alone.
    static std::vector<std::string> explicitFields() {
        return {"id", "name", "user_id", "device_id", "product_id", "store_id", "is_configured", "exchange_money"};
    }

    double cast() const { return castRM.value_or(0); }

    // Register setup renames an existing row and moves it to a store.
    PosDto copyWith(std::optional<std::string> name, std::optional<int64_t> storeId) const {
        PosDto copy = *this;
        copy.nameRM = std::move(name);
        copy.storeIdRM = storeId;
        return copy;
    }
};

}  // namespace pos
