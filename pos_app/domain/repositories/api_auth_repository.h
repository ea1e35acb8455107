#pragma once

namespace pos {

// The store server's login. Registered so that the services holding it
// can be built; it offers no operations.
class ApiAuthRepository {
public:
    virtual ~ApiAuthRepository() = default;
};

}  // namespace pos
