#pragma once

#include <exception>

namespace pos {

// The register has no held cart.
class NotFoundReservedException : public std::exception {
public:
    const char* what() const noexcept override { return "the register has no held cart"; }
};

// The cashier of a held cart no longer exists.
class NotFoundUserById : public std::exception {
public:
    const char* what() const noexcept override { return "no staff user has the held cart's cashier id"; }
};

}  // namespace pos
