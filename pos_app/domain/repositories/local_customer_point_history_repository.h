#pragma once

namespace pos {

// A member's point history. The register only makes sure its table exists.
class LocalCustomerPointHistoryRepository {
public:
    virtual ~LocalCustomerPointHistoryRepository() = default;
    // Creates `customer_point_histories` when it is missing.
    virtual void createDB() = 0;
};

}  // namespace pos
