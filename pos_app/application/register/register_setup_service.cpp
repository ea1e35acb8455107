#include "application/register/register_setup_service.h"

#include <set>
#include <string>

#include "application/settled_write.h"
#include "domain/core/database_error.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "platform/debug_log.h"

namespace pos {

void RegisterSetupService::replaceLinks(const std::string& posId, const std::vector<PeripheralDto>& devices) {
    peripherals_->deletePosPeripheralLink(posId);
    if (!devices.empty()) peripherals_->setPeripherals(devices, posId);
}

PosDto RegisterSetupService::saveSetup(int64_t storeId, const std::optional<std::string>& posNo,
                                       const std::vector<PeripheralDto>& devices) {
    PosDto row;
    try {
        transactions_->run([&] {
            row = registers_->configPosInStore(storeId, posNo);
            replaceLinks(row.idRM, devices);
        });
        return row;
    } catch (const DatabaseOutcomeUnknownError& e) {
        debugLog()->warn("saveSetup: {}; looking the setup up", e.what());
    }
    std::optional<PosDto> stored;
    try {
        stored = storedSetup(storeId, devices);
    } catch (const std::exception& e) {
        debugLog()->error("saveSetup: the setup could not be looked up: {}", e.what());
        throw WriteOutcomeUnknownException("setup");
    }
    if (!stored) throw DatabaseConnectionLostError("saveSetup: the connection was lost, nothing was stored");
    debugLog()->warn("saveSetup: the setup was stored");
    return *stored;
}

std::optional<PosDto> RegisterSetupService::storedSetup(int64_t storeId, const std::vector<PeripheralDto>& devices) {
    std::optional<PosDto> stored;
    transactions_->run([&] {
        const auto row = registers_->lockedCurrent();
        if (!row || !row->isConfiguredRM || row->storeIdRM != storeId) return;
        std::set<std::string> wanted, linked;
        for (const auto& device : devices) wanted.insert(PeripheralService::linkKey(device));
        for (const auto& device : peripherals_->getPeripherals(row->idRM))
            linked.insert(PeripheralService::linkKey(device));
        if (wanted == linked) stored = row;
    });
    return stored;
}

void RegisterSetupService::saveDevices(const std::vector<PeripheralDto>& devices) {
    const std::string posId = registers_->requireCurrent().idRM;
    // The save's key is what it leaves stored: exactly these links. A repeat
    // of a stored save finds them and writes nothing; the key's lock keeps a
    // late save of the register from adding its links beside a newer one's.
    std::set<std::string> wanted;
    for (const auto& device : devices) wanted.insert(PeripheralService::linkKey(device));
    settledWrite<bool>(
        *transactions_, "saveDevices", "devices:" + posId,
        [&]() -> std::optional<bool> {
            // Each wanted device linked once and nothing else.
            const auto linked = peripherals_->linkKeys(posId);
            if (linked.size() == wanted.size() && std::set<std::string>(linked.begin(), linked.end()) == wanted) {
                return true;
            }
            return std::nullopt;
        },
        [&] {
            replaceLinks(posId, devices);
            return true;
        });
}

}  // namespace pos
