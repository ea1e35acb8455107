#pragma once

namespace pos {

// Declares no operations; registered so that its users can look it up.
class RegisteredSaleProductRepository {
public:
    virtual ~RegisteredSaleProductRepository() = default;
};

}  // namespace pos
