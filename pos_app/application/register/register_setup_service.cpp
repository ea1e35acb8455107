/*
 * Saves a register's setup or its devices in one transaction and settles a lost answer by
 * comparing what is stored with what was wanted. Devices are compared by their link keys.
 * saveSetup does its own lookup through storedSetup, while saveDevices hands lookup and write to
 * settledWrite. devicesStored and setupStored ask the same questions later, from the keys alone,
 * without the devices.
 */
#include "application/register/register_setup_service.h"

#include <set>
#include <string>

#include "application/settled_write.h"
#include "domain/core/database_error.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "platform/debug_log.h"

namespace pos {

void RegisterSetupService::replaceLinks(const std::string& posId, const std::vector<PeripheralDto>& devices) {
    // Has to run inside the caller's transaction: a failure between the two calls would otherwise
    // leave the register with no devices. An empty list ends here, with the links removed.
    peripherals_->deletePosPeripheralLink(posId);
    if (!devices.empty()) peripherals_->setPeripherals(devices, posId);
}

PosDto RegisterSetupService::saveSetup(int64_t storeId, const std::optional<std::string>& posNo,
                                       const std::vector<PeripheralDto>& devices) {
    PosDto row;
    // Only an unknown outcome goes on to the lookup below; a number already taken, or another
    // failure, reaches the caller unchanged.
    try {
        transactions_->run([&] {
            // The row comes first because the links need its id, which on a machine without a row
            // exists only after this call.
            row = registers_->configPosInStore(storeId, posNo);
            replaceLinks(row.idRM, devices);
        });
        return row;
    } catch (const DatabaseOutcomeUnknownError& e) {
        debugLog()->warn("saveSetup: {}; looking the setup up", e.what());
    }
    std::optional<PosDto> stored;
    try {
        stored = storedSetup(storeId, linkKeysOf(devices));
    } catch (const std::exception& e) {
        debugLog()->error("saveSetup: the setup could not be looked up: {}", e.what());
        throw WriteOutcomeUnknownException("setup");
    }
    if (!stored) throw DatabaseConnectionLostError("saveSetup: the connection was lost, nothing was stored");
    debugLog()->warn("saveSetup: the setup was stored");
    return *stored;
}

std::vector<std::string> RegisterSetupService::linkKeysOf(const std::vector<PeripheralDto>& devices) {
    std::vector<std::string> keys;
    for (const auto& device : devices) keys.push_back(PeripheralService::linkKey(device));
    return keys;
}

std::optional<PosDto> RegisterSetupService::storedSetup(int64_t storeId, const std::vector<std::string>& linkKeys) {
    std::optional<PosDto> stored;
    transactions_->run([&] {
        const auto row = registers_->lockedCurrent();
        // Returning here leaves `stored` empty, which the callers read as a setup that was not
        // stored.
        if (!row || !row->isConfiguredRM || row->storeIdRM != storeId) return;
        // Compared as sets, so the order of ticking and the order in which the links are read make
        // no difference.
        const std::set<std::string> wanted(linkKeys.begin(), linkKeys.end());
        std::set<std::string> linked;
        for (const auto& device : peripherals_->getPeripherals(row->idRM))
            linked.insert(PeripheralService::linkKey(device));
        if (wanted == linked) stored = row;
    });
    return stored;
}

bool RegisterSetupService::linkedExactly(const std::string& posId, const std::vector<std::string>& linkKeys) {
    // Each wanted device linked once and nothing else.
    const std::set<std::string> wanted(linkKeys.begin(), linkKeys.end());
    const auto linked = peripherals_->linkKeys(posId);
    // The sizes are compared first because a set hides repeats: links A, A against wanted A give 2
    // and 1, so the answer is false although the sets are equal.
    return linked.size() == wanted.size() && std::set<std::string>(linked.begin(), linked.end()) == wanted;
}

void RegisterSetupService::saveDevices(const std::vector<PeripheralDto>& devices) {
    const std::string posId = registers_->requireCurrent().idRM;
    // The save's key is what it leaves stored: exactly these links. A repeat
    // of a stored save finds them and writes nothing; the key's lock keeps a
    // late save of the register from adding its links beside a newer one's.
    const std::vector<std::string> wanted = linkKeysOf(devices);
    // The first function is the lookup, where none means not stored; the second is the write.
    settledWrite<bool>(
        *transactions_, "saveDevices", "devices:" + posId,
        [&]() -> std::optional<bool> {
            if (linkedExactly(posId, wanted)) return true;
            return std::nullopt;
        },
        [&] {
            replaceLinks(posId, devices);
            return true;
        });
}

bool RegisterSetupService::devicesStored(const std::vector<std::string>& linkKeys) {
    try {
        // Inside the try, so a std::exception while finding the row also becomes an unknown
        // outcome.
        const std::string posId = registers_->requireCurrent().idRM;
        bool stored = false;
        transactions_->run([&] {
            // The same key as in saveDevices, so the links are read before or after such a save,
            // not between its delete and its insert.
            transactions_->lockKey("devices:" + posId);
            stored = linkedExactly(posId, linkKeys);
        });
        return stored;
    } catch (const std::exception& e) {
        debugLog()->error("saveDevices: the links could not be looked up: {}", e.what());
        throw WriteOutcomeUnknownException("devices");
    }
}

bool RegisterSetupService::setupStored(int64_t storeId, const std::vector<std::string>& linkKeys) {
    try {
        return storedSetup(storeId, linkKeys).has_value();
    } catch (const std::exception& e) {
        debugLog()->error("saveSetup: the setup could not be looked up: {}", e.what());
        throw WriteOutcomeUnknownException("setup");
    }
}

}  // namespace pos
