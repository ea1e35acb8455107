#pragma once

namespace pos {

// Returned products. Registered so that the services holding it
// can be built; it offers no operations.
class ProductReturnRepository {
public:
    virtual ~ProductReturnRepository() = default;
};

}  // namespace pos
