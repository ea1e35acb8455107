#include "application/register/register_setup_service.h"

namespace pos {

void RegisterSetupService::replaceLinks(const std::string& posId, const std::vector<PeripheralDto>& devices) {
    peripherals_->deletePosPeripheralLink(posId);
    if (!devices.empty()) peripherals_->setPeripherals(devices, posId);
}

PosDto RegisterSetupService::saveSetup(int64_t storeId, const std::optional<std::string>& posNo,
                                       const std::vector<PeripheralDto>& devices) {
    PosDto row;
    transactions_->run([&] {
        row = registers_->configPosInStore(storeId, posNo);
        replaceLinks(row.idRM, devices);
    });
    return row;
}

void RegisterSetupService::saveDevices(const std::vector<PeripheralDto>& devices) {
    transactions_->run([&] { replaceLinks(registers_->requireCurrent().idRM, devices); });
}

}  // namespace pos
