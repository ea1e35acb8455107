#pragma once

namespace pos {

// A demonstration login. Registered so that the services holding it
// can be built; it offers no operations.
class MockAuthRepository {
public:
    virtual ~MockAuthRepository() = default;
};

}  // namespace pos
