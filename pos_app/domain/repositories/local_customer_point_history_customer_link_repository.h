#pragma once

namespace pos {

// The links between a point history and its member. Registered so that the services holding it
// can be built; it offers no operations.
class LocalCustomerPointHistoryCustomerLinkRepository {
public:
    virtual ~LocalCustomerPointHistoryCustomerLinkRepository() = default;
};

}  // namespace pos
