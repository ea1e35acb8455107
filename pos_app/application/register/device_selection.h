#pragma once

#include <string>
#include <vector>

#include "domain/dtos/peripheral_dto.h"

namespace pos {

// The ticked devices of a setup page: a set in the order of ticking, whose
// members are told apart by their values.
class DeviceSelection {
public:
    const std::vector<PeripheralDto>& devices() const { return devices_; }
    bool empty() const { return devices_.empty(); }
    bool contains(const PeripheralDto& device) const;

    // New sets; the old one stays as it was.
    DeviceSelection with(const PeripheralDto& device) const;
    DeviceSelection without(const PeripheralDto& device) const;

    // "{" and the devices' stored forms, ", " apart, and "}".
    std::string describe() const;
    bool operator==(const DeviceSelection& other) const;

private:
    std::vector<PeripheralDto> devices_;
};

}  // namespace pos
