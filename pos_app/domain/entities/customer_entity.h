#pragma once

#include <variant>

#include "domain/dtos/customer_dto.h"
#include "domain/dtos/enter_money_customer_dto.h"

namespace pos {

// A member as the member searches answer it: the plain record, or the
// unpaid-orders lookup's record, whose table row shows its debts.
using CustomerEntity = std::variant<CustomerDto, EnterMoneyCustomerDto>;

// The member's own fields, whichever kind holds them.
inline const CustomerDto& customerOf(const CustomerEntity& entity) {
    return std::visit([](const auto& customer) -> const CustomerDto& { return customer; }, entity);
}

}  // namespace pos
