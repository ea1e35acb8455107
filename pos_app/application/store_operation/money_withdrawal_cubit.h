#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "application/auth/user_service.h"
#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/register/activity_logs_service.h"
#include "application/register/pos_service.h"
#include "application/store_operation/withdrawal_service.h"
#include "application/unsettled_writes.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// What the withdrawal page shows. Published with emitAlways: every state is
// news to the page, equal or not.
struct MoneyWithdrawalState {
    std::optional<ActivityLogUserLinksDto> activityLogUserLinks;
    std::optional<ActivityLogsDto> activityLog;
    std::optional<UserDto> user;
    bool isLoading = false;
    std::optional<PosDto> pos;
    // The amount field's message after a confirmation that was refused; empty when none.
    std::string amountError;
    // How the last withdrawal ended: one that was not stored holds its catalog message.
    Outcome outcome;
    // The row the last confirmation stored, from the state that ends its
    // loading until the next confirmation.
    std::optional<WithdrawalDto> stored;
};

// A typed withdrawal amount: the yen to store, or the field's message.
struct WithdrawalAmount {
    static constexpr int64_t kMaximum = 100'000'000;

    std::optional<int64_t> amount;
    std::string error;  // empty when `amount` is set

    // Reads the text once for both the message and the stored value.
    static WithdrawalAmount read(const std::string& text);
};

// Loads who withdraws from which register and activity log, and stores one
// withdrawal per confirmation.
class MoneyWithdrawalCubit : public StateHolder<MoneyWithdrawalState> {
public:
    struct Services {
        std::shared_ptr<PosService> registers;
        std::shared_ptr<WithdrawalService> withdrawals;
        std::shared_ptr<UserService> users;
        std::shared_ptr<ActivityLogsService> activityLogs;
        // The register's writes of unknown outcome; none keeps them for this holder alone.
        std::shared_ptr<UnsettledWrites> unsettled{};
    };

    MoneyWithdrawalCubit(Services services, BackgroundCalls calls);

    // Reads the register, the user on duty, the activity log and its open
    // user link. A failure leaves all four absent.
    void init();

    // Stores one row for the typed amount and note; the state that ends its
    // loading holds the row in `stored`. A press while a save runs is
    // ignored, so a double press stores once.
    // An unreadable amount or a failed insert stores nothing and leaves its
    // message in the state. A withdrawal whose answer was lost is settled
    // by its key; when that cannot be told, its key and amount are kept by
    // the register (UnsettledWrites) and the next withdrawal, on this page or
    // a later one, waits for it: the same amount is sent again with the same
    // key; another amount only once the kept one is settled as not stored.
    // A kept one found stored is the withdrawal this press answers, with
    // the stored row's amount.
    void saveWithdrawal(const std::string& amountText, const std::string& note);

    bool saving() const { return saving_; }

private:
    MoneyWithdrawalState withLoading(bool loading) const;
    void saveFailed(std::exception_ptr error);

    Services services_;
    BackgroundCalls calls_;
    bool saving_ = false;
    // Last: closed first, so no read comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
