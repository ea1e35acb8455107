#pragma once

namespace pos {

// The links of a member's point history to the member. The register only makes sure its table exists.
class LocalCustomerPointHistoryCustomerLinkRepository {
public:
    virtual ~LocalCustomerPointHistoryCustomerLinkRepository() = default;
    // Creates `customer_point_histories_customer_links` when it is missing.
    virtual void createDB() = 0;
};

}  // namespace pos
