#pragma once

namespace pos {

// A demonstration sale history. Registered so that the services holding it
// can be built; it offers no operations.
class MockHistoryRepository {
public:
    virtual ~MockHistoryRepository() = default;
};

}  // namespace pos
