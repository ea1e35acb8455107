#pragma once

namespace pos {

// Demonstration staff users. Registered so that the services holding it
// can be built; it offers no operations.
class MockUserRepository {
public:
    virtual ~MockUserRepository() = default;
};

}  // namespace pos
