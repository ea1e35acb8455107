#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "application/connectivity/connection_operation.h"

namespace pos {

// Whether the register is online, from the machine's connectivity monitor.
class ConnectionService : public ConnectionOperation {
public:
    using ConnectionOperation::ConnectionOperation;

    // One value per change event of the monitor; a change event listing only
    // an "other" link counts as offline.
    Subscription observer(std::function<void(Connection)> listener);

    static Connection fromChange(const std::vector<ConnectivityKind>& kinds);
};

}  // namespace pos
