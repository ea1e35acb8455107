#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "domain/dtos/activity_log_user_links_dto.h"
#include "domain/dtos/activity_logs_dto.h"
#include "domain/dtos/pos_dto.h"
#include "domain/dtos/user_dto.h"
#include "domain/dtos/withdrawal_dto.h"
#include "domain/repositories/local_withdrawal_repository.h"
#include "domain/repositories/transaction_runner.h"
#include "platform/clock.h"

namespace pos {

// Cash taken out of the till: one `withdrawal` row per confirmation.
class WithdrawalService {
public:
    WithdrawalService(std::shared_ptr<LocalWithdrawalRepository> withdrawals,
                      std::shared_ptr<TransactionRunner> transactions, std::shared_ptr<const Clock> clock)
        : withdrawals_(std::move(withdrawals)), transactions_(std::move(transactions)), clock_(std::move(clock)) {}

    // The row as stored, with its new id. `amount` is none when the typed text
    // was not a whole number. Failures of the table set-up or of the insert
    // reach the caller, so the page can stay open and show them.
    //
    // `key` (a new one when empty) goes with the row: a key already stored
    // answers that row and stores nothing more, and a lost answer is settled
    // by looking the key up (settledWrite): the row, DatabaseConnectionLostError
    // when nothing was stored, WriteOutcomeUnknownException when it cannot
    // be told.
    WithdrawalDto saveWithdrawData(const std::optional<ActivityLogsDto>& activityLog,
                                   const std::optional<ActivityLogUserLinksDto>& userLink,
                                   std::optional<int64_t> amount, const std::string& note,
                                   const std::optional<PosDto>& pos, const UserDto& user, const std::string& key = {});

    // The row a withdrawal of `key` stored, or none: read under the key's
    // lock, so a late COMMIT of it is waited for. WriteOutcomeUnknownException
    // when it cannot be read.
    std::optional<WithdrawalDto> lookUp(const std::string& key);

    // The row that `saveWithdrawData` stores, before the database gives it an id.
    static WithdrawalDto build(const std::optional<ActivityLogsDto>& activityLog,
                               const std::optional<ActivityLogUserLinksDto>& userLink, std::optional<int64_t> amount,
                               const std::string& note, const std::optional<PosDto>& pos, const UserDto& user,
                               const DateTime& now);

private:
    std::shared_ptr<LocalWithdrawalRepository> withdrawals_;
    std::shared_ptr<TransactionRunner> transactions_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace pos
