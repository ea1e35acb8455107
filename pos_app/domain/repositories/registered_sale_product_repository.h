#pragma once

namespace pos {

// Products registered for sale. Registered so that the services holding it
// can be built; it offers no operations.
class RegisteredSaleProductRepository {
public:
    virtual ~RegisteredSaleProductRepository() = default;
};

}  // namespace pos
