/*
 * Keeps the ticked devices in the order they were ticked; changes return a new selection, and
 * devices are told apart by their whole JSON.
 */
#include "application/register/device_selection.h"

#include <algorithm>

namespace pos {
namespace {

// One differing field makes two devices, so a device whose details changed no longer matches its
// ticked entry.
bool same(const PeripheralDto& a, const PeripheralDto& b) { return toJson(a) == toJson(b); }

}  // namespace

bool DeviceSelection::contains(const PeripheralDto& device) const {
    return std::any_of(devices_.begin(), devices_.end(), [&](const PeripheralDto& d) { return same(d, device); });
}

DeviceSelection DeviceSelection::with(const PeripheralDto& device) const {
    DeviceSelection next = *this;
    // Ticking a device twice keeps one entry at its first place.
    if (!contains(device)) next.devices_.push_back(device);
    return next;
}

DeviceSelection DeviceSelection::without(const PeripheralDto& device) const {
    DeviceSelection next;
    for (const auto& d : devices_) {
        if (!same(d, device)) next.devices_.push_back(d);
    }
    return next;
}

std::string DeviceSelection::describe() const {
    std::string text = "{";
    for (std::size_t i = 0; i < devices_.size(); ++i) text += (i ? ", " : "") + toJson(devices_[i]).dump();
    return text + "}";
}

bool DeviceSelection::operator==(const DeviceSelection& other) const {
    // Order counts: A, B is not equal to B, A. Passing both ends makes lists of different length
    // unequal instead of reading past the shorter one.
    return std::equal(devices_.begin(), devices_.end(), other.devices_.begin(), other.devices_.end(), same);
}

}  // namespace pos
