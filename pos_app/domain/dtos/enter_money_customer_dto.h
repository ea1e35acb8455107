#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/dtos/customer_dto.h"
#include "domain/dtos/dto_codecs.h"

namespace pos {

// A customer with unpaid orders, as the unpaid-orders lookup lists them.
struct EnterMoneyCustomerDto : CustomerDto {
    int64_t count = 0;

    static constexpr auto columns() {
        return std::tuple_cat(CustomerDto::columns(),
                              std::tuple{field("count", &EnterMoneyCustomerDto::count, OrDefault<int64_t>{0})});
    }

    // A copy with a new point balance and rank; it has no date of birth and
    // a count of 0.
    EnterMoneyCustomerDto copyWith(std::optional<int64_t> point = std::nullopt,
                                   std::optional<int64_t> rank = std::nullopt) const {
        EnterMoneyCustomerDto copy;
        static_cast<CustomerDto&>(copy) = CustomerDto::copyWith(point, rank);
        return copy;
    }

    Json getRows() const {
        Json row = Json::object();
        row["code"] = codeRM.value_or("");
        row["name"] = nameKanaRM.value_or("");
        row["phone"] = phoneRM.value_or("");
        row["debt"] = count;
        row["total_debt"] = "";
        row["detail"] = "";
        return row;
    }

    std::string toString() const {
        return "EnterMoneyCustomerDto{idRM: " + textOrNull(idRM) + ", nameRM: " + textOrNull(nameRM) +
               ", rankRM: " + textOrNull(rankRM) + ", pointRM: " + textOrNull(pointRM) +
               ", memberType: " + memberType() + ", gender: " + textOrNull(genderRM) + "}";
    }
};

}  // namespace pos
