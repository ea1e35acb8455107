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

// A hold of unknown outcome, kept from an earlier page or run, was looked
// up when the checkout started: `stored`, the cart is held; else it is on
// the checkout again.
class KeptHoldSettledException : public std::exception {
public:
    explicit KeptHoldSettledException(bool wasStored) : stored(wasStored) {}
    const char* what() const noexcept override { return "the kept hold was looked up"; }
    bool stored;
};

// A restore of unknown outcome, kept from an earlier page or run, was looked
// up when the checkout started: `taken`, its cart is on the checkout; else
// the cart is still held.
class KeptRestoreSettledException : public std::exception {
public:
    explicit KeptRestoreSettledException(bool wasTaken) : taken(wasTaken) {}
    const char* what() const noexcept override { return "the kept restore was looked up"; }
    bool taken;
};

}  // namespace pos
