#pragma once

#include <cstdint>
#include <string>

#include "domain/core/record.h"

namespace pos {

// A row of the closing page's unpaid-bill list; demonstration data, never a
// database row, hence its camelCase keys.
struct UnpaidBillDto {
    int64_t idRM = 0;
    int64_t amountRM = 0;
    std::string customerNameRM{};
    std::string invoiceCodeRM{};

    static constexpr auto columns() {
        return std::tuple{field("id", &UnpaidBillDto::idRM), field("amount", &UnpaidBillDto::amountRM),
                          field("customerName", &UnpaidBillDto::customerNameRM),
                          field("invoiceCode", &UnpaidBillDto::invoiceCodeRM)};
    }

    Json getRows() const {
        return Json{
            {"Index", "No"}, {"invoiceCode", invoiceCodeRM}, {"customerName", customerNameRM}, {"amount", amountRM}};
    }
};

}  // namespace pos
