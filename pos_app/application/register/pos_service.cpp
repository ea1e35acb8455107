#include "application/register/pos_service.h"

#include "domain/core/state_error.h"

namespace pos {

std::optional<PosDto> PosService::getCurrent() { return registers_->getByDeviceId(device_->deviceId()); }

PosDto PosService::requireCurrent() {
    auto row = getCurrent();
    if (!row) throw StateError("No element");
    return *row;
}

bool PosService::isConfigured() {
    const auto row = getCurrent();
    return row && row->isConfiguredRM;
}

bool PosService::inSession(const PosDto& pos) {
    return pos.userIdRM.value_or(-1) != -1 && pos.exchangeMoneyRM.value_or(-1) != -1 &&
           !pos.storeOpeningDateRM.value_or("").empty();
}

bool PosService::inSession() {
    const auto row = getCurrent();
    return row && inSession(*row);
}

PosDto PosService::newRow(std::string name, std::optional<int64_t> storeId, bool configured) const {
    PosDto row;
    row.nameRM = std::move(name);
    row.deviceIdRM = device_->deviceId();
    row.productIdRM = device_->productId();
    row.storeIdRM = storeId;
    row.isConfiguredRM = configured;
    return row;
}

std::optional<PosDto> PosService::createIfNotExist() {
    const std::string deviceId = device_->deviceId();
    std::optional<PosDto> inserted;
    transactions_->run([&] {
        registers_->lockDevice(deviceId);
        if (registers_->getByDeviceId(deviceId)) return;
        inserted = registers_->insertPos(newRow("", std::nullopt, false));
    });
    return inserted;
}

bool PosService::addUserInfo(const UserInfo& values) {
    const auto row = getCurrent();
    if (!row) return false;
    PosUpdate update;
    update.exchangeMoney = values.exchangeMoney;
    update.storeOpeningDate = values.storeOpeningDate;
    update.userId = values.userId;
    registers_->update(row->idRM, update);
    return true;
}

void PosService::endSession() { registers_->clean(requireCurrent().idRM); }

std::vector<std::string> PosService::getAllPosNo(int64_t storeId) {
    std::vector<std::string> names;
    for (const auto& row : registers_->getAll(storeId)) names.push_back(row.nameRM.value_or(""));
    return names;
}

PosDto PosService::configPos(const std::string& name, int64_t storeId) {
    const std::string deviceId = device_->deviceId();
    PosDto result;
    transactions_->run([&] {
        registers_->lockDevice(deviceId);
        const auto row = registers_->getByDeviceId(deviceId);
        if (!row) {
            result = registers_->insertPos(newRow(name, storeId, true));
            return;
        }
        PosUpdate update;
        update.name = name;
        update.storeId = storeId;
        registers_->update(row->idRM, update);
        result = row->copyWith(name, storeId);
        // The update marked it configured; the answer says what is stored.
        result.isConfiguredRM = true;
    });
    return result;
}

}  // namespace pos
