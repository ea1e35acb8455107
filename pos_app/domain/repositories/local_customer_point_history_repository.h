#pragma once

namespace pos {

// A member's point history. Registered so that the services holding it
// can be built; it offers no operations.
class LocalCustomerPointHistoryRepository {
public:
    virtual ~LocalCustomerPointHistoryRepository() = default;
};

}  // namespace pos
