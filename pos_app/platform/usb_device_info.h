#pragma once

#include <cstdint>
#include <string>

namespace pos {

// One attached USB HID interface (a device with several interfaces gives one
// value per interface). Texts are UTF-8; an absent one is empty.
struct USBDeviceInfo {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string serialNumber;
    uint16_t releaseNumber = 0;
    std::string manufacturerString;
    std::string productString;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    int32_t interfaceNumber = 0;

    bool operator==(const USBDeviceInfo&) const = default;

    // For the debug log: "USB Device Info\nvendorId: ..." one field a line.
    std::string toString() const;
};

}  // namespace pos
