#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "application/background_calls.h"
#include "application/printing/peripheral_service.h"
#include "application/register/pos_service.h"
#include "domain/dtos/peripheral_dto.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The result of one configured peripheral's check.
enum class Status { success, fail };

struct CheckInListState {
    using Entry = std::pair<PeripheralDto, Status>;

    std::vector<PeripheralDto> data;      // configured and attached
    std::vector<Entry> connectionStatus;  // every configured one, in the order read
    bool isLoading = true;
    bool isAllSuccess = false;
    int64_t storeId = 0;
    bool isSyncData = false;

    // "CheckInListState(data: [...], connectionStatus: [...], isLoading: true, ...)".
    std::string describe() const;
    bool operator==(const CheckInListState& other) const;
};

inline std::ostream& operator<<(std::ostream& out, const CheckInListState& state) { return out << state.describe(); }

// Compares the peripherals configured for this register with the devices
// attached now. Detection test-prints and waits for the printers, so it runs
// on the print worker (never the store worker: a slow printer must not
// hold up a database statement); the reads run on the store worker. Each
// check is numbered, and only the latest one started may publish its result.
class CheckInListCubit : public StateHolder<CheckInListState> {
public:
    struct Services {
        std::shared_ptr<PosService> registers;
        std::shared_ptr<PeripheralService> peripherals;
    };

    // `storeCalls` reach the database, `deviceCalls` the devices.
    CheckInListCubit(Services services, BackgroundCalls storeCalls, BackgroundCalls deviceCalls);

    void getDataPos();
    // Starts a check and answers its number.
    int checkPeripheral();
    // "Re Do": a new check, the spinner until its result.
    void reCheckPeripheral();
    // "Continue": the page shows that it synchronises.
    bool syncData();

    // The number of the latest check started; 0 before the first.
    int latestCheck() const { return started_; }

private:
    struct Matched {
        std::vector<PeripheralDto> available;
        std::vector<PeripheralDto> configured;
    };
    void publish(int check, const Matched& matched);
    void checkFailed(int check, const std::exception_ptr& error) const;

    Services services_;
    BackgroundCalls storeCalls_;
    BackgroundCalls deviceCalls_;
    int started_ = 0;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
