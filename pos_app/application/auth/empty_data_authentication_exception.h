#pragma once

#include "domain/core/user_exceptions.h"

namespace pos {

// A cashier change found no staff user to change to. It carries no text.
class EmptyDataAuthenticationException : public AuthenticationException {
public:
    const char* what() const noexcept override { return "no staff user to authenticate"; }
};

}  // namespace pos
