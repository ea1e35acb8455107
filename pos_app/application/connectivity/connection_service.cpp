#include "application/connectivity/connection_service.h"

#include <algorithm>

namespace pos {

Connection ConnectionService::fromChange(const std::vector<ConnectivityKind>& kinds) {
    using K = ConnectivityKind;
    // Unlike a query, a change event counts a link of another kind as offline.
    return std::any_of(kinds.begin(), kinds.end(),
                       [](K k) { return k == K::wifi || k == K::mobile || k == K::ethernet; })
               ? Connection::online
               : Connection::offline;
}

Subscription ConnectionService::observer(std::function<void(Connection)> listener) {
    return monitor_->onConnectivityChanged(
        [listener = std::move(listener)](const std::vector<ConnectivityKind>& kinds) { listener(fromChange(kinds)); });
}

}  // namespace pos
