#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/subscription.h"

namespace pos {

// How the machine is connected; `none` and `bluetooth`, `vpn` count as offline here.
enum class ConnectivityKind { wifi, mobile, ethernet, other, bluetooth, vpn, none };

std::string connectivityKindName(ConnectivityKind kind);

// The machine's network connectivity: the current kinds, and a callback with
// the new list whenever it changes.
class ConnectivityMonitor {
public:
    using Listener = std::function<void(const std::vector<ConnectivityKind>&)>;

    virtual ~ConnectivityMonitor() = default;
    virtual std::vector<ConnectivityKind> checkConnectivity() = 0;
    virtual Subscription onConnectivityChanged(Listener listener) = 0;
};

}  // namespace pos
