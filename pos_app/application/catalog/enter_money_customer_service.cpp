/*
 * Reads the members with unpaid orders page by page, and offers the same page as plain members by
 * converting each row, which drops its count.
 */
#include "application/catalog/enter_money_customer_service.h"

#include <algorithm>
#include <exception>

#include "platform/debug_log.h"

namespace pos {

std::vector<CustomerDto> EnterMoneyCustomerService::search(const std::optional<std::string>& term, int page) {
    const auto debtors = searchDebtors(term, page);
    return {debtors.begin(), debtors.end()};
}

std::vector<EnterMoneyCustomerDto> EnterMoneyCustomerService::searchDebtors(const std::optional<std::string>&,
                                                                            int page) {
    debugLog()->debug("unpaid-orders list: page {} searched", page);
    try {
        // A negative page reads as page 0; page 2 starts at row 20.
        return customers_->getDebtors(kDebtorPageSize, std::max(page, 0) * kDebtorPageSize);
    } catch (const std::exception& e) {
        debugLog()->error("unpaid-orders member list failed: {}", e.what());
        throw;
    }
}

}  // namespace pos
