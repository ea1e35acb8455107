#pragma once

namespace pos {

// The roles of staff users. Registered so that the services holding it
// can be built; it offers no operations.
class RolesRepository {
public:
    virtual ~RolesRepository() = default;
};

}  // namespace pos
