#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/device_info.h"

namespace pos {

// The machine has no usable device id; the register cannot tell its own row.
class DeviceIdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device id read once from a file (the machine id, 32 hex digits) and the
// host name as the product id. The file is a setting, so one machine can act
// as several registers in tests:
//   POS_DEVICE_ID_FILE   default /etc/machine-id
class MachineDeviceInfo : public DeviceInfo {
public:
    static constexpr const char* kSetting = "POS_DEVICE_ID_FILE";
    static constexpr const char* kDefaultDeviceIdFile = "/etc/machine-id";
    static constexpr std::size_t kMaxLength = 50;  // the width of the register's id columns
    // The most that is read of the file: an id of 50 characters with room for
    // blank lines around it.
    static constexpr std::size_t kMaxFileBytes = 4096;

    // Reads the file now. DeviceIdError naming the file and its setting when
    // it is missing, unreadable, not a regular file, larger than
    // kMaxFileBytes or blank, or holds more than 50 characters or anything
    // but printable ASCII once trimmed.
    explicit MachineDeviceInfo(const std::filesystem::path& deviceIdFile);

    using Lookup = std::function<const char*(const char*)>;
    static std::filesystem::path deviceIdFile(const Lookup& lookup);
    static MachineDeviceInfo fromEnvironment();

    std::string deviceId() const override { return deviceId_; }
    std::string productId() const override { return productId_; }

private:
    std::string deviceId_;
    std::string productId_;
};

}  // namespace pos
