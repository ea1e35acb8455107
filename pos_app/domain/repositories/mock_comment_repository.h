#pragma once

namespace pos {

// Demonstration comments on products. Registered so that the services holding it
// can be built; it offers no operations.
class MockCommentRepository {
public:
    virtual ~MockCommentRepository() = default;
};

}  // namespace pos
