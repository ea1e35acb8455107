#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "domain/repositories/local_peripheral_repository.h"
#include "infrastructure/impl_repositories/local_peripheral_repository_impl.h"
#include "infrastructure/tablequery/connection_source.h"
#include "platform/service_registry.h"

namespace pos::test {

// The register's device links over the real tables, with a fault that can be
// switched on between the deletion of the old links and the insert of the new.
class BreakableLinks final : public LocalPeripheralRepository {
public:
    explicit BreakableLinks(ServiceRegistry& registry) : real_(ConnectionSource(registry)) {}

    bool failInsert = false;

    std::vector<int64_t> setDeviceLinkToPos(const std::vector<PeripheralDto>& peripherals,
                                            const std::string& posId) override {
        if (failInsert) throw std::runtime_error("the insert of the links failed");
        return real_.setDeviceLinkToPos(peripherals, posId);
    }
    std::vector<PosPeripheralLinkDto> getPosPeripheralLinkByPosId(const std::string& posId) override {
        return real_.getPosPeripheralLinkByPosId(posId);
    }
    std::vector<PeripheralDto> getByPosId(const std::string& posId) override { return real_.getByPosId(posId); }
    std::vector<PeripheralDto> getMatchDevices(const std::vector<PeripheralDto>& attached,
                                               const std::string& posId) override {
        return real_.getMatchDevices(attached, posId);
    }
    void deletePosPeripheralLink(const std::string& posId) override { real_.deletePosPeripheralLink(posId); }

private:
    LocalPeripheralRepositoryImpl real_;
};

}  // namespace pos::test
