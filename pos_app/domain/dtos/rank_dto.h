#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/record.h"

namespace pos {

// A member rank, a row of `ranks`; ranks are listed by `key`, highest first.
struct RankDto {
    std::optional<int64_t> idRM{};
    std::optional<int64_t> discountValueRM{};
    std::optional<int64_t> keyRM{};
    std::optional<std::string> nameRM{};

    static constexpr auto columns() {
        return std::tuple{field("id", &RankDto::idRM), field("discount_value", &RankDto::discountValueRM),
                          field("key", &RankDto::keyRM), field("name", &RankDto::nameRM)};
    }

    // -1 without a key, so such a rank sorts after every ranked one.
    int64_t key() const { return keyRM.value_or(-1); }
};

}  // namespace pos
