#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/dtos/peripheral_dto.h"
#include "domain/dtos/pos_peripheral_link_dto.h"

namespace pos {

// The devices configured for a register. A printer is known by its printer
// id, a USB device by its vendor and product ids.
class LocalPeripheralRepository {
public:
    virtual ~LocalPeripheralRepository() = default;
    // Stores the devices (a known one is reused), links every one of them to
    // the register and answers the peripheral ids of the links made; a device
    // that cannot be stored or linked fails the call with StateError. An
    // empty list fails with StateError, an empty register id with
    // MissingRegisterIdError, both before anything is stored. The reads
    // answer nothing for an empty register id.
    virtual std::vector<int64_t> setDeviceLinkToPos(const std::vector<PeripheralDto>& peripherals,
                                                    const std::string& posId) = 0;
    virtual std::vector<PosPeripheralLinkDto> getPosPeripheralLinkByPosId(const std::string& posId) = 0;
    virtual std::vector<PeripheralDto> getByPosId(const std::string& posId) = 0;
    // The register's configured devices that are among the attached ones.
    virtual std::vector<PeripheralDto> getMatchDevices(const std::vector<PeripheralDto>& attached,
                                                       const std::string& posId) = 0;
    virtual void deletePosPeripheralLink(const std::string& posId) = 0;
};

}  // namespace pos
