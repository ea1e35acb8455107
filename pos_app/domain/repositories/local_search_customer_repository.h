#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/core/basic_query.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/enter_money_customer_dto.h"
#include "domain/entities/customer_entity.h"
#include "domain/repositories/customer_exceptions.h"
#include "domain/repositories/table_handler_mixin.h"

namespace pos {

// The member finder's pages and the members with unpaid orders. The table
// operations are not served: the finder pages through getCustomer and
// getCustomerByFilter.
class LocalSearchCustomerRepository : public TableHandlerMixin<CustomerDto, BasicQuery> {
public:
    // Pages of 20 rows read by id, of which only the members with a rank link
    // stay; the page size is not consulted. The filter takes every character
    // of the term literally. The plain form answers CustomerDto records, the
    // "enter_money" form EnterMoneyCustomerDto records.
    virtual std::vector<CustomerEntity> getCustomer(int pageSize, int offset) = 0;
    virtual std::vector<CustomerEntity> getCustomerByFilter(int pageSize, int offset, const std::string& term) = 0;
    // One entry per incomplete order, in row order.
    virtual std::vector<EnterMoneyCustomerDto> getAllDebtors() = 0;
    // One page of the member codes with incomplete orders, each once with
    // `count` its number of them, by kana name then id; a member's rank is
    // its first link's (-1 for a link without rank), else the one stored.
    virtual std::vector<EnterMoneyCustomerDto> getDebtors(int pageSize, int offset) = 0;
    // NotFoundCustomerByCodeException without a link; -1 for a link without rank.
    virtual int64_t getRankIdByCustomerId(int64_t customerId) = 0;
};

}  // namespace pos
