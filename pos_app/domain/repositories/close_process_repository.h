#pragma once

namespace pos {

// The closing of the store. Registered so that the services holding it
// can be built; it offers no operations.
class CloseProcessRepository {
public:
    virtual ~CloseProcessRepository() = default;
};

}  // namespace pos
