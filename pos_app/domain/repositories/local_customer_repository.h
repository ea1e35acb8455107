#pragma once

#include <cstdint>
#include <string>

#include "domain/dtos/customer_dto.h"
#include "domain/dtos/enter_money_customer_dto.h"
#include "domain/repositories/customer_exceptions.h"

namespace pos {

// Members by the code on their card or by id; only a member linked to an
// existing rank is found.
class LocalCustomerRepository {
public:
    virtual ~LocalCustomerRepository() = default;
    // NotFoundCustomerByBarcodeException without a ranked member.
    virtual CustomerDto getByCode(const std::string& code) = 0;
    // NotFoundCustomerByIdException without a ranked member.
    virtual CustomerDto getById(int64_t id) = 0;
    // Stores the member's new balance and answers a copy of the same kind
    // holding the balance as stored.
    virtual CustomerDto updatePoint(const CustomerDto& customer, int64_t point) = 0;
    virtual EnterMoneyCustomerDto updatePoint(const EnterMoneyCustomerDto& customer, int64_t point) = 0;
};

}  // namespace pos
