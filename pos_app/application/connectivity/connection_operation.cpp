/*
 * Reads the monitor's current links once, logs them and reduces them to online or offline. The log
 * line lists the raw kinds, so a surprising verdict can be traced to its links.
 */
#include "application/connectivity/connection_operation.h"

#include <algorithm>

#include "platform/debug_log.h"

namespace pos {
namespace {

std::string describe(const std::vector<ConnectivityKind>& kinds) {
    std::string out = "[";
    for (const auto k : kinds) {
        if (out.size() > 1) out += ", ";
        out += connectivityKindName(k);
    }
    return out + "]";
}

}  // namespace

Connection ConnectionOperation::fromQuery(const std::vector<ConnectivityKind>& kinds) {
    using K = ConnectivityKind;
    // One matching link is enough, whatever else is listed; an empty list is offline.
    return std::any_of(kinds.begin(), kinds.end(),
                       [](K k) { return k == K::wifi || k == K::mobile || k == K::ethernet || k == K::other; })
               ? Connection::online
               : Connection::offline;
}

Connection ConnectionOperation::getConnection() {
    const auto kinds = monitor_->checkConnectivity();
    debugLog()->debug("connections: {}", describe(kinds));
    return fromQuery(kinds);
}

}  // namespace pos
