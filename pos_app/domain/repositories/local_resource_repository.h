#pragma once

namespace pos {

// Local resources of products. Registered so that the services holding it
// can be built; it offers no operations.
class LocalResourceRepository {
public:
    virtual ~LocalResourceRepository() = default;
};

}  // namespace pos
