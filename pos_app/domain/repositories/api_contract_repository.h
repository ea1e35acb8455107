#pragma once

namespace pos {

// Contracts on the store server. Registered so that the services holding it
// can be built; it offers no operations.
class ApiContractRepository {
public:
    virtual ~ApiContractRepository() = default;
};

}  // namespace pos
