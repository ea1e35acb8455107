#pragma once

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
    std::vector<PeripheralDto> peripheralsOf(const std::vector<PosPeripheralLinkDto>& links);

    LocalPeripheralDataSource peripherals_;
    LocalPosPeripheralLinkDataSource links_;
};

}  // namespace pos
