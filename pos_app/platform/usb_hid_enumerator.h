#pragma once

#include <stdexcept>
#include <vector>

#include "platform/usb_device_info.h"

namespace pos {

// The USB HID enumeration failed or did not answer in time.
class UsbHidError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The enumeration did not answer in time, or an earlier one still has not.
class UsbHidNotAnswering : public UsbHidError {
public:
    using UsbHidError::UsbHidError;
};

// The USB HID interfaces attached to the machine.
class UsbHidEnumerator {
public:
    virtual ~UsbHidEnumerator() = default;
    // In the library's order, at most 256; an empty list when none is
    // attached. Throws UsbHidError, never waits without end.
    virtual std::vector<USBDeviceInfo> enumerateDevices() = 0;
};

}  // namespace pos
