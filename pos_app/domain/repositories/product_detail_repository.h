#pragma once

namespace pos {

// Details of a product. Registered so that the services holding it
// can be built; it offers no operations.
class ProductDetailRepository {
public:
    virtual ~ProductDetailRepository() = default;
};

}  // namespace pos
