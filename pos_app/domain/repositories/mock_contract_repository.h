#pragma once

namespace pos {

// Demonstration contracts. Registered so that the services holding it
// can be built; it offers no operations.
class MockContractRepository {
public:
    virtual ~MockContractRepository() = default;
};

}  // namespace pos
