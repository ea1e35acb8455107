#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "domain/core/defaulting_codec.h"
#include "domain/core/record.h"

namespace pos {

// A unit price before tax negotiated for a member and a product (table
// `strategy_products`). A record read from the table keeps its stored
// creation time, also when copied and written back; a new negotiated price
// takes the time it is made (`create`). Equality is identity: cart rows
// compare the shared record.
class StrategyProductDto {
public:
    std::string productCodeRM;
    std::string createdStrategyUserCodeRM;
    int64_t newPriceRM = 0;
    std::string customerCodeRM;
    std::string createdStrategyStoreCodeRM;
    std::optional<DateTime> createdTimeRM;
    std::optional<std::string> uuidRM;
    int64_t countRM = 0;
    std::optional<int64_t> storeIdRM;
    // The key of the save that stored the price, chosen before it was sent.
    std::optional<std::string> requestKeyRM;

    struct Values {
        std::string createdStrategyStoreCodeRM = {};
        std::string createdStrategyUserCodeRM = {};
        std::string customerCodeRM = {};
        int64_t newPriceRM = 0;
        std::string productCodeRM = {};
        int64_t countRM = 0;
        std::optional<DateTime> createdTimeRM = std::nullopt;
        std::optional<int64_t> storeIdRM = std::nullopt;
        std::optional<std::string> uuidRM = std::nullopt;
    };

    // A new negotiated price: without a given time it is stamped with `now`.
    static StrategyProductDto create(Values values, const DateTime& now);

    const std::string& productCode() const { return productCodeRM; }
    const std::string& createdStrategyUserCode() const { return createdStrategyUserCodeRM; }
    int64_t newPrice() const { return newPriceRM; }
    const std::string& customerCode() const { return customerCodeRM; }
    const std::string& createdStrategyStoreCode() const { return createdStrategyStoreCodeRM; }
    const std::optional<DateTime>& createdTime() const { return createdTimeRM; }
    const std::optional<std::string>& uuid() const { return uuidRM; }
    int64_t count() const { return countRM; }
    const std::optional<int64_t>& storeId() const { return storeIdRM; }

    // A copy with the given values replaced; everything else, the creation
    // time included, is kept.
    StrategyProductDto copyWith(std::optional<int64_t> count = std::nullopt,
                                std::optional<int64_t> storeId = std::nullopt) const;

    double getPriceAfterDiscount(double discount) const { return static_cast<double>(newPriceRM) - discount; }

    std::string toString() const;

    static constexpr auto columns() {
        return std::tuple{field("product_code", &StrategyProductDto::productCodeRM),
                          field("created_strategy_user_code", &StrategyProductDto::createdStrategyUserCodeRM),
                          field("new_price", &StrategyProductDto::newPriceRM),
                          field("customer_code", &StrategyProductDto::customerCodeRM),
                          field("created_strategy_store_code", &StrategyProductDto::createdStrategyStoreCodeRM),
                          field("created_time", &StrategyProductDto::createdTimeRM),
                          field("id", &StrategyProductDto::uuidRM),
                          field("count", &StrategyProductDto::countRM, OrDefault<int64_t>{0}),
                          field("store_id", &StrategyProductDto::storeIdRM),
                          field("request_key", &StrategyProductDto::requestKeyRM)};
    }
};

}  // namespace pos
