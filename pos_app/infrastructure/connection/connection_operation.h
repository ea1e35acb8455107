#pragma once

#include <memory>
#include <vector>

#include "infrastructure/connection/connection.h"
#include "platform/connectivity_monitor.h"

namespace pos {

// Asks the connectivity monitor once whether the register is online: it is
// with a wifi, mobile, ethernet or other link.
class ConnectionOperation {
public:
    explicit ConnectionOperation(std::shared_ptr<ConnectivityMonitor> monitor) : monitor_(std::move(monitor)) {}
    virtual ~ConnectionOperation() = default;

    Connection getConnection();

    static Connection fromQuery(const std::vector<ConnectivityKind>& kinds);

protected:
    std::shared_ptr<ConnectivityMonitor> monitor_;
};

}  // namespace pos
