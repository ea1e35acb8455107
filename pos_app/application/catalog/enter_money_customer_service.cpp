#include "application/catalog/enter_money_customer_service.h"

#include <exception>
#include <map>

#include "platform/debug_log.h"

namespace pos {

std::vector<CustomerDto> EnterMoneyCustomerService::search(const std::optional<std::string>&, int) {
    const auto debtors = searchDebtors();
    return {debtors.begin(), debtors.end()};
}

std::vector<EnterMoneyCustomerDto> EnterMoneyCustomerService::searchDebtors() {
    debugLog()->debug("---- EnterMoneyCustomerService search ----");
    try {
        const auto rows = customers_->getAllDebtors();
        std::vector<EnterMoneyCustomerDto> members;
        std::map<std::string, size_t> positionOf;
        for (const auto& row : rows) {
            const auto [it, first] = positionOf.emplace(row.codeRM.value_or(""), members.size());
            if (first) {
                members.push_back(row);
                members.back().count = 0;
            }
            ++members[it->second].count;
        }
        debugLog()->debug("Number of duplicates found: {}", rows.size() - members.size());
        return members;
    } catch (const std::exception& e) {
        debugLog()->error("unpaid-orders member list failed: {}", e.what());
        return {};
    }
}

}  // namespace pos
