#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/register/device_selection.h"
#include "application/register/pos_service.h"
#include "application/register/register_setup_service.h"
#include "application/unsettled_writes.h"
#include "domain/dtos/store_dto.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

struct ConfigStoreInfoState {
    enum class Variant { initial, loading, reloadUsbDevices };

    Variant variant = Variant::initial;
    DeviceSelection selectedDevices;
    std::optional<StoreDto> store;
    std::optional<std::string> posNo;
    // The setup is stored; it stays so.
    bool saved = false;
    // How the last save ended: one that stored nothing holds its catalog
    // message, until the next save.
    Outcome outcome;
    // The register had a setup before this page came (a Reset): leaving
    // without saving keeps that one.
    bool configuredBefore = false;

    // Keeps the variant. A store or number given as an empty optional inside
    // the outer one clears it; an outer none leaves it.
    ConfigStoreInfoState copyWith(std::optional<DeviceSelection> devices,
                                  std::optional<std::optional<StoreDto>> store = std::nullopt,
                                  std::optional<std::optional<std::string>> posNo = std::nullopt) const;
    ConfigStoreInfoState as(Variant next) const;

    // "ConfigStoreInfoState.initial(selectedDevices: {...}, store: ..., posNo: ...)".
    std::string describe() const;
    bool operator==(const ConfigStoreInfoState& other) const;
};

inline std::ostream& operator<<(std::ostream& out, const ConfigStoreInfoState& state) {
    return out << state.describe();
}

// The register setup page: the store, the register's number in it and the
// ticked devices; the save writes them all at once or nothing.
class ConfigStoreInfoCubit : public StateHolder<ConfigStoreInfoState> {
public:
    struct Services {
        std::shared_ptr<PosService> registers;
        std::shared_ptr<RegisterSetupService> setup;
        // The register's writes of unknown outcome; none keeps them for this holder alone.
        std::shared_ptr<UnsettledWrites> unsettled{};
    };

    ConfigStoreInfoCubit(Services services, BackgroundCalls calls);

    // Reads whether the register already has a setup into `configuredBefore`.
    void readConfiguredBefore();
    void selectStore(const StoreDto& store);
    // The register's number in the chosen store; a failure leaves the number as it was.
    void getNextPosNo();
    void selectDevice(const PeripheralDto& device);
    void unSelectDevice(const PeripheralDto& device);
    void reloadUsbDevices();
    // Ignored while a save runs, so two presses store once. The state that
    // leaves `loading` tells how it ended: `saved`, or a failed `outcome` with the
    // inputs as they were; a number taken meanwhile by another register is
    // then replaced by a free one.
    void saveSelectedDevicesAndStore();

    bool saving() const { return saving_; }

private:
    void saveFailed(const std::exception_ptr& error);

    Services services_;
    BackgroundCalls calls_;
    bool saving_ = false;
    // Last: closed first, so no answer comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
