/*
 * Reduces the link kinds listed by the connectivity monitor to online or offline. getConnection
 * asks the monitor once and maps the answer with fromQuery, while observer maps change events with
 * fromChange. The two mappings differ only in how they treat the other kind.
 */
#include "infrastructure/connection/connection_service.h"

#include <algorithm>

#include "platform/debug_log.h"

namespace pos {
namespace {

// One match is enough; an empty kinds list matches nothing and so ends up as offline.
bool containsAny(const std::vector<ConnectivityKind>& kinds, std::initializer_list<ConnectivityKind> wanted) {
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](ConnectivityKind k) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); });
}

std::string describe(const std::vector<ConnectivityKind>& kinds) {
    std::string out = "[";
    for (const auto k : kinds) {
        if (out.size() > 1) out += ", ";
        out += connectivityKindName(k);
    }
    return out + "]";
}

}  // namespace

Connection ConnectionService::fromQuery(const std::vector<ConnectivityKind>& kinds) {
    using K = ConnectivityKind;
    return containsAny(kinds, {K::wifi, K::mobile, K::ethernet, K::other}) ? Connection::online : Connection::offline;
}

Connection ConnectionService::fromChange(const std::vector<ConnectivityKind>& kinds) {
    using K = ConnectivityKind;
    return containsAny(kinds, {K::wifi, K::mobile, K::ethernet}) ? Connection::online : Connection::offline;
}

Connection ConnectionService::getConnection() {
    debugLog()->debug("---- getConnection ----");
    const auto kinds = monitor_->checkConnectivity();
    debugLog()->debug("connections: {}", describe(kinds));
    return fromQuery(kinds);
}

Subscription ConnectionService::observer(std::function<void(Connection)> listener) {
    // The callback takes ownership of the listener by move, so it does not depend on the caller's
    // copy staying alive.
    return monitor_->onConnectivityChanged(
        [listener = std::move(listener)](const std::vector<ConnectivityKind>& kinds) { listener(fromChange(kinds)); });
}

}  // namespace pos
