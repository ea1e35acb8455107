#pragma once

#include <optional>
#include <string>

#include "domain/core/base_query.h"

namespace pos {

// The filters of the sale report; the report starts without any.
struct SaleReportQuery : BaseQuery {
    std::optional<std::string> searchTerm{};
    std::optional<std::string> employeeCode{};
    std::optional<std::string> supplier{};

    SaleReportQuery() = default;
    SaleReportQuery(std::optional<std::string> term, std::optional<std::string> employee,
                    std::optional<std::string> supplierName)
        : searchTerm(std::move(term)), employeeCode(std::move(employee)), supplier(std::move(supplierName)) {}

    // A query in which each filter not given is copied.
    SaleReportQuery copyWith(const std::optional<std::string>& term = std::nullopt,
                             const std::optional<std::string>& employee = std::nullopt,
                             const std::optional<std::string>& supplierName = std::nullopt) const {
        return SaleReportQuery(term ? term : searchTerm, employee ? employee : employeeCode,
                               supplierName ? supplierName : supplier);
    }
};

}  // namespace pos
