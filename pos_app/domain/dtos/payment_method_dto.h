#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/record.h"
#include "domain/dtos/dto_codecs.h"

namespace pos {

// A way to pay that a sale can name, a row of `payment_method`.
struct PaymentMethodDto {
    std::optional<int64_t> idRM{};
    std::optional<std::string> typeRM{};
    std::optional<std::string> nameRM{};

    static constexpr auto columns() {
        return std::tuple{field("id", &PaymentMethodDto::idRM), field("type", &PaymentMethodDto::typeRM),
                          field("name", &PaymentMethodDto::nameRM)};
    }

    std::string toString() const {
        return "PaymentMethodDto{idRM: " + textOrNull(idRM) + ", typeRM: " + textOrNull(typeRM) +
               ", nameRM: " + textOrNull(nameRM) + "}";
    }
};

}  // namespace pos
