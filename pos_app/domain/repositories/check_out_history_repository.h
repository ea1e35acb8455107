#pragma once

namespace pos {

// The history of check-outs. Registered so that the services holding it
// can be built; it offers no operations.
class CheckOutHistoryRepository {
public:
    virtual ~CheckOutHistoryRepository() = default;
};

}  // namespace pos
