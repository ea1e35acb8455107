#pragma once

#include <cstdint>

#include "domain/dtos/payment_method_dto.h"

namespace pos {

class LocalPaymentMethodRepository {
public:
    virtual ~LocalPaymentMethodRepository() = default;
    // The payment method with id 1; StateError "No element" without it.
    virtual PaymentMethodDto getCashMethod() = 0;
    virtual PaymentMethodDto getById(int64_t id) = 0;
};

}  // namespace pos
