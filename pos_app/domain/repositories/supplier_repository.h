#pragma once

namespace pos {

// The suppliers of the catalogue. Registered so that the services holding it
// can be built; it offers no operations.
class SupplierRepository {
public:
    virtual ~SupplierRepository() = default;
};

}  // namespace pos
