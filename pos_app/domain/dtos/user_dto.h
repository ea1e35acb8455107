#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/record.h"

namespace pos {

// A staff user, a row of `up_users` joined with the user's role.
struct UserDto {
    std::optional<std::string> emailRM{};
    std::optional<int64_t> idRM{};
    std::optional<std::string> nameRM{};
    std::optional<std::string> userCodeRM{};  // the 15-character staff code
    std::optional<std::string> roleTypeRM{};
    std::optional<bool> licencedSellerRM{};  // may enter prices outside the allowed range
    std::optional<bool> blockedRM{};
    std::optional<std::string> nameKanaRM{};

    static constexpr auto columns() {
        return std::tuple{
            field("email", &UserDto::emailRM),        field("id", &UserDto::idRM),
            field("name", &UserDto::nameRM),          field("user_code", &UserDto::userCodeRM),
            field("role_type", &UserDto::roleTypeRM), field("licenced_seller", &UserDto::licencedSellerRM),
            field("blocked", &UserDto::blockedRM),    field("name_kana", &UserDto::nameKanaRM)};
    }

    int64_t id() const { return idRM.value_or(-1); }

    std::string toString() const {
        return "id: " + std::to_string(id()) + ", name: " + nameRM.value_or("") + ", email: " + emailRM.value_or("");
    }
};

}  // namespace pos
