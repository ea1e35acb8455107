#pragma once

namespace pos {

// Customers in general. Registered so that the services holding it
// can be built; it offers no operations.
class CustomerRepository {
public:
    virtual ~CustomerRepository() = default;
};

}  // namespace pos
