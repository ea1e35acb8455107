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
// named "enter_money" and under its own type.
class EnterMoneyCustomerService : public CustomerService {
public:
    // Over the repository registered as "enter_money".
    using CustomerService::CustomerService;

    // The members of `searchDebtors` without their counts; the term and the
    // page narrow nothing.
    std::vector<CustomerDto> search(const std::optional<std::string>& term, int page) override;

    // One entry per member code in the order first met, `count` its number
    // of incomplete orders. Never fails: a failure is logged and gives an
    // empty list.
    std::vector<EnterMoneyCustomerDto> searchDebtors();
};

}  // namespace pos
