/*
 * Adds no member of its own to CustomerRepository and cannot be derived from.
 */
#pragma once

#include "domain/repositories/customer_repository.h"

namespace pos {

class CustomerRepositoryImpl final : public CustomerRepository {};

}  // namespace pos
