#pragma once

#include <string>

namespace pos {

// The one thing a logout does with held carts: it throws away the newest one
// of the register.
class HeldCartDiscarder {
public:
    virtual ~HeldCartDiscarder() = default;
    // Removes the register's newest held cart with its lines; false when the
    // register holds none. A database failure is thrown.
    virtual bool discardNewest(const std::string& posId) = 0;
};

}  // namespace pos
