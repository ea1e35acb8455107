#pragma once

#include <memory>
#include <vector>

#include "domain/core/connection.h"
#include "platform/connectivity_monitor.h"

namespace pos {

// Asks the connectivity monitor once whether the register is online: it is
// with a wifi, mobile, ethernet or other link.
class ConnectionOperation : public ConnectionCheck {
public:
    explicit ConnectionOperation(std::shared_ptr<ConnectivityMonitor> monitor) : monitor_(std::move(monitor)) {}
    Connection getConnection() override;

    static Connection fromQuery(const std::vector<ConnectivityKind>& kinds);

protected:
    std::shared_ptr<ConnectivityMonitor> monitor_;
};

}  // namespace pos
