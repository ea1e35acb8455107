#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/catalog/customer_service.h"
#include "domain/dtos/enter_money_customer_dto.h"

namespace pos {

// The unpaid-orders lookup's member list: every member with incomplete
// orders, once, with the number of them. Registered as the CustomerService
// named "enter_money" and under its own type. Unlike the member finder's
// search, its failures reach the caller: an empty list would read as "no one
// owes anything".
class EnterMoneyCustomerService : public CustomerService {
public:
    // The lookup's table asks for pages of this many rows.
    static constexpr int kDebtorPageSize = 10;

    // Over the repository registered as "enter_money".
    using CustomerService::CustomerService;

    // The members of `searchDebtors` without their counts.
    std::vector<CustomerDto> search(const std::optional<std::string>& term, int page) override;

    // Page `page` (from 0) of the debtors, 10 a page, by kana name then id,
    // each member code once with `count` its number of incomplete orders. The
    // term narrows nothing. A failed read is thrown on.
    std::vector<EnterMoneyCustomerDto> searchDebtors(const std::optional<std::string>& term, int page);
};

}  // namespace pos
