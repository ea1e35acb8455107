#pragma once

namespace pos {

// Registers on the store server. Registered so that the services holding it
// can be built; it offers no operations.
class ApiPosRepository {
public:
    virtual ~ApiPosRepository() = default;
};

}  // namespace pos
