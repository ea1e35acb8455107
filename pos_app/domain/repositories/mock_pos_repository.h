#pragma once

namespace pos {

// Demonstration registers. Registered so that the services holding it
// can be built; it offers no operations.
class MockPosRepository {
public:
    virtual ~MockPosRepository() = default;
};

}  // namespace pos
