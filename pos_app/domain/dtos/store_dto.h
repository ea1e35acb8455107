#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/record.h"

namespace pos {

// A store, a row of `stores`. A store with no values stands in where the
// register has none.
struct StoreDto {
    std::optional<int64_t> idRM{};
    std::optional<std::string> nameRM{};
    std::optional<std::string> nameKanaRM{};
    std::optional<std::string> storeCodeRM{};
    std::optional<std::string> fullAddressRM{};  // the street part of the address
    std::optional<std::string> cityRM{};
    std::optional<std::string> districtRM{};
    std::optional<std::string> prefectureRM{};
    std::optional<std::string> phoneRM{};
    std::optional<std::string> registrationCodeRM{};
    std::optional<std::string> logoUrl{};

    static constexpr auto columns() {
        return std::tuple{field("id", &StoreDto::idRM),
                          field("name", &StoreDto::nameRM),
                          field("name_kana", &StoreDto::nameKanaRM),
                          field("store_code", &StoreDto::storeCodeRM),
                          field("full_address", &StoreDto::fullAddressRM),
                          field("city", &StoreDto::cityRM),
                          field("district", &StoreDto::districtRM),
                          field("prefecture", &StoreDto::prefectureRM),
                          field("phone", &StoreDto::phoneRM),
                          field("registration_code", &StoreDto::registrationCodeRM),
                          field("logoUrl", &StoreDto::logoUrl)};
    }

    int64_t id() const { return idRM.value_or(-1); }
    // The address on one line: prefecture, city, district and street, the
    // empty ones left out, joined by ", ".
    std::string info() const;
    std::string toString() const;
};

}  // namespace pos
