#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/time_limit.h"
#include "platform/usb_hid_enumerator.h"

struct hid_device_info;

namespace pos {

// The enumeration through hidapi. Each call walks the devices on a
// short-lived thread of its own, so a library that hangs frees the caller
// after the time limit; while it hangs, the next calls fail at once.
class HidapiUsbHidEnumerator final : public UsbHidEnumerator {
public:
    static constexpr std::size_t kMaxDevices = 256;
    // Units of a device text read at most.
    static constexpr std::size_t kMaxTextUnits = 257;

    explicit HidapiUsbHidEnumerator(std::chrono::milliseconds limit = std::chrono::seconds(5)) : limit_(limit) {}

    std::vector<USBDeviceInfo> enumerateDevices() override;

    // hidapi's linked list, from its first entry, as values.
    static std::vector<USBDeviceInfo> toDeviceList(const hid_device_info* first);
    // A device text as UTF-8: absent reads as empty, at most kMaxTextUnits
    // units, a unit that is no character becomes U+FFFD.
    static std::string fromWide(const wchar_t* text);

private:
    std::chrono::milliseconds limit_;
    OneCallAtATime calls_;
};

}  // namespace pos
