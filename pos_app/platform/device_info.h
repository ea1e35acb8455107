#pragma once

#include <string>

namespace pos {

// Who this machine is. The register's row is keyed by the device id, so it
// must never change for a machine and is never empty.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual std::string deviceId() const = 0;
    // Any stable text the platform offers about the machine; may be empty.
    virtual std::string productId() const = 0;
};

}  // namespace pos
