#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "infrastructure/connection/connection.h"
#include "platform/connectivity_monitor.h"

namespace pos {

// Whether the register is online, from the machine's connectivity monitor.
class ConnectionService {
public:
    explicit ConnectionService(std::shared_ptr<ConnectivityMonitor> monitor) : monitor_(std::move(monitor)) {}

    // Asks the monitor once: online with wifi, mobile, ethernet or another link.
    Connection getConnection();
    // One value per change event of the monitor; a change event listing only
    // an "other" link counts as offline.
    Subscription observer(std::function<void(Connection)> listener);

    static Connection fromQuery(const std::vector<ConnectivityKind>& kinds);
    static Connection fromChange(const std::vector<ConnectivityKind>& kinds);

private:
    std::shared_ptr<ConnectivityMonitor> monitor_;
};

}  // namespace pos
