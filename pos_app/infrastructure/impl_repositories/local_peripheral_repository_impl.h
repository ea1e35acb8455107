#pragma once

#include <optional>

#include "domain/repositories/local_peripheral_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalPeripheralRepositoryImpl : public LocalPeripheralRepository {
public:
    explicit LocalPeripheralRepositoryImpl(const ConnectionSource& connection)
        : peripherals_(connection), links_(connection) {}

    std::vector<int64_t> setDeviceLinkToPos(const std::vector<PeripheralDto>& peripherals,
                                            const std::string& posId) override;
    std::vector<PosPeripheralLinkDto> getPosPeripheralLinkByPosId(const std::string& posId) override;
    std::vector<PeripheralDto> getByPosId(const std::string& posId) override;
    std::vector<PeripheralDto> getMatchDevices(const std::vector<PeripheralDto>& attached,
                                               const std::string& posId) override;
    void deletePosPeripheralLink(const std::string& posId) override;

private:
    // The device's row, known by its printer id or by its vendor and product ids.
    std::optional<PeripheralDto> storedRowOf(const PeripheralDto& peripheral);
    // The device stored as a new row; empty when a row of it came first.
    std::vector<PeripheralDto> storeRow(const PeripheralDto& peripheral);
    std::vector<PeripheralDto> peripheralsOf(const std::vector<PosPeripheralLinkDto>& links);

    LocalPeripheralDataSource peripherals_;
    LocalPosPeripheralLinkDataSource links_;
};

}  // namespace pos
