/*
 * Turns a confirmation's inputs into one row, stamped with the injected clock, and stores it under
 * a request key. The save hands settledWrite two callbacks, one that reads by the key and one that
 * inserts, while lookUp does the same read alone for a caller that kept the key. Both run createDB
 * before they touch the table.
 */
#include "application/store_operation/withdrawal_service.h"

#include "application/settled_write.h"
#include "platform/debug_log.h"
#include "platform/write_key.h"

namespace pos {

WithdrawalDto WithdrawalService::build(const std::optional<ActivityLogsDto>& activityLog,
                                       const std::optional<ActivityLogUserLinksDto>& userLink,
                                       std::optional<int64_t> amount, const std::string& note,
                                       const std::optional<PosDto>& pos, const UserDto& user, const DateTime& now) {
    WithdrawalDto row;
    row.userCodeRM = user.userCodeRM.value_or("");
    row.withdrawMoneyRM = amount;
    if (pos) row.posIdRM = pos->idRM;
    row.withdrawTimeRM = now;
    // An absent id is written as the empty text, which is stored as NULL.
    if (activityLog) row.activityLogIdRM = activityLog->uuidRM.value_or("");
    row.noteRM = note;
    if (userLink) row.activityLogUserLinkIdRM = userLink->uuidRM.value_or("");
    return row;
}

WithdrawalDto WithdrawalService::saveWithdrawData(const std::optional<ActivityLogsDto>& activityLog,
                                                  const std::optional<ActivityLogUserLinksDto>& userLink,
                                                  std::optional<int64_t> amount, const std::string& note,
                                                  const std::optional<PosDto>& pos, const UserDto& user,
                                                  const std::string& key) {
    withdrawals_->createDB();
    WithdrawalDto row = build(activityLog, userLink, amount, note, pos, user, DateTime::fromTimePoint(clock_->now()));
    // The key is fixed before the write starts because both callbacks take it from the row: the
    // insert must store the very key the read searches for. Two calls with an empty key get two
    // keys, so the second does not find the first's row.
    row.requestKeyRM = key.empty() ? newWriteKey() : key;
    return settledWrite<WithdrawalDto>(
        *transactions_, "saveWithdrawData", *row.requestKeyRM,
        [&] { return withdrawals_->getByRequestKey(*row.requestKeyRM); }, [&] { return withdrawals_->insert(row); });
}

std::optional<WithdrawalDto> WithdrawalService::lookUp(const std::string& key) {
    std::optional<WithdrawalDto> found;
    try {
        withdrawals_->createDB();
        transactions_->run([&] {
            // Lock first, then read, in one transaction: a read made before the lock could miss a
            // row committed during the wait.
            transactions_->lockKey(key);
            found = withdrawals_->getByRequestKey(key);
        });
    } catch (const std::exception& e) {
        // Set-up, lock and read failures all end here; the cause stays in the log and the caller
        // gets only the key.
        debugLog()->error("withdrawal: key {} could not be looked up: {}", key, e.what());
        throw WriteOutcomeUnknownException(key);
    }
    return found;
}

}  // namespace pos
