#pragma once

#include "domain/core/user_exceptions.h"

namespace pos {

// No ranked member has the id.
class NotFoundCustomerByIdException : public NotFoundCustomerException {};

// The member has no rank link.
class NotFoundCustomerByCodeException : public NotFoundCustomerException {};

}  // namespace pos
