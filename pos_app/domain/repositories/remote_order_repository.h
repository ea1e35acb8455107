#pragma once

namespace pos {

// Sends a sale to the store server. The store server takes no sales yet, so
// the one implementation does nothing.
class RemoteOrderRepository {
public:
    virtual ~RemoteOrderRepository() = default;
    virtual void createNewOrder() = 0;
};

}  // namespace pos
