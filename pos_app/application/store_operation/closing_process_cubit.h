#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/auth/user_service.h"
#include "application/background_calls.h"
#include "application/kept_write_look_ups.h"
#include "application/outcome.h"
#include "application/register/activity_logs_service.h"
#include "application/register/pos_service.h"
#include "application/unsettled_writes.h"
#include "domain/dtos/close_store_processing_dto.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The closing page's cash count by denomination, the report of the sales
// since the opening and the closing's progress.
struct ClosingProcessState {
    // One denomination of the till and how many of it were counted.
    struct CountRow {
        int64_t yen = 0;
        int64_t count = 0;

        int64_t total() const { return yen * count; }
        // The denomination as the table names it ("10,000").
        std::string label() const;
        bool operator==(const CountRow&) const = default;
    };

    static constexpr int kRows = 10;
    static constexpr int64_t kMaxQuantity = 999;

    std::vector<CountRow> rows = initialRows();
    int64_t totalValue = 0;
    int index = 0;
    CloseStoreProcessingDto purchaseReportResult{};
    bool isLoading = false;
    bool isSubmitLoading = false;
    std::optional<std::string> nameUser;
    // How the last read of the report or the last closing ended: the catalog
    // message of one that failed (a closing that was not stored).
    Outcome outcome;
    // The last closing was stored: the day is closed.
    bool closed = false;
    // The ending cash the closing stored, from the state that says `closed`.
    std::optional<int64_t> closedWith;

    // What row i's quantity field shows: its count, grouped.
    std::string fieldText(int i) const;
    // The question the closing asks before it stores the count: none when the
    // count is not 0 and equals the cash expected in the till.
    std::optional<std::string> confirmationMessage() const;

    // The notes and coins from 10,000 yen down to 1 yen, none counted.
    static std::vector<CountRow> initialRows();
    bool operator==(const ClosingProcessState&) const = default;
};

// The closing page's state holder: counts the till and stores the counted
// total as the ending cash of the register's activity log.
class ClosingProcessCubit : public StateHolder<ClosingProcessState> {
public:
    struct Services {
        std::shared_ptr<ActivityLogsService> activityLogs;
        std::shared_ptr<PosService> registers;
        std::shared_ptr<UserService> users;
        // The register's writes of unknown outcome (none: this holder's own),
        // and the look-ups that settle the kept ones before the day closes.
        std::shared_ptr<UnsettledWrites> unsettled{};
        KeptWriteLookUps keptWrites{};
    };
    ClosingProcessCubit(Services services, BackgroundCalls calls);

    // Reads the report and the user's name; the page starts it at once.
    void purchaseReport();
    // Stores the count: `isSubmitLoading` from the press to the end, which
    // sets `closed` only when the closing was stored; else a failed `outcome`
    // says why. A press while a closing runs is ignored. A closing whose
    // outcome is unknown is kept by the register with its key and sent again
    // by the next press, so the day is closed once, and `closedWith` is the
    // ending cash stored. The closing waits for every other write of the
    // register whose outcome is unknown: a kept sale, hold or restore refuses
    // it with err_unsettled_on_checkout (the checkout settles those, and keeps
    // their cart); every other kept write is looked up and settled first, and
    // one that cannot be refuses the closing with err_com_outcome_unknown.
    void submitStoreClosingProcess();

    void updateQuantityMoney(int i, int64_t quantity);
    void increaseQuantity(int i);
    void decreaseQuantity(int i);
    void deleteItem(int i);
    // Keypad digit or "00" for the selected row; a fourth digit is ignored.
    void onPressedNumberKeyboard(const std::string& key);
    void deleteLastCharacter();
    void moveToNextTextField(std::optional<int> indexTap = std::nullopt);
    // Text typed into row i's field: the count when it reads strictly as a
    // quantity of at most 999, else nothing changes and the message key
    // ("err_com_002") says why.
    std::optional<std::string> typeQuantity(int i, const std::string& text);

private:
    bool validRow(int i) const { return i >= 0 && i < ClosingProcessState::kRows; }

    Services services_;
    BackgroundCalls calls_;
    // Last: closed first, so no result comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
