#pragma once

namespace pos {

// Contracts in the store's database. Registered so that the services holding it
// can be built; it offers no operations.
class LocalContractRepository {
public:
    virtual ~LocalContractRepository() = default;
};

}  // namespace pos
