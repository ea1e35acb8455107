#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "application/register/pos_service.h"
#include "domain/core/date_time.h"
#include "domain/dtos/activity_log_user_links_dto.h"
#include "domain/dtos/activity_logs_dto.h"
#include "domain/dtos/close_store_processing_dto.h"
#include "domain/repositories/local_activity_log_order_links_repository.h"
#include "domain/repositories/local_activity_log_user_links_repository.h"
#include "domain/repositories/local_activity_logs_repository.h"
#include "domain/repositories/local_withdrawal_repository.h"
#include "domain/repositories/transaction_runner.h"
#include "platform/clock.h"

namespace pos {

// The register's activity log: one log per session from the first login after
// a closing to the next closing, the staff's working periods in it and the
// sales paid in it. The current log is the register's newest by opening time;
// it is open until it has a closing time.
class ActivityLogsService {
public:
    struct Repositories {
        std::shared_ptr<LocalActivityLogsRepository> logs;
        std::shared_ptr<LocalActivityLogUserLinksRepository> userLinks;
        std::shared_ptr<LocalActivityLogOrderLinksRepository> orderLinks;
        std::shared_ptr<TransactionRunner> transactions;
        std::shared_ptr<LocalWithdrawalRepository> withdrawals;
    };

    ActivityLogsService(std::shared_ptr<PosService> registers, Repositories repositories,
                        std::shared_ptr<const Clock> clock)
        : registers_(std::move(registers)), repositories_(std::move(repositories)), clock_(std::move(clock)) {}

    // A login: opens a new log when the register has none or its current one
    // is closed, else sets the open log's login time; then, for a user with an
    // id (not -1), opens a working period. Each login opens its own period.
    // All of it is one unit with `key` (a new one when empty): a login of a
    // key already stored stores nothing more, and a lost answer is settled
    // by looking the key up; WriteOutcomeUnknownException when that fails.
    void update(const std::string& posId, int64_t storeId, int64_t userId, const std::string& key = {});
    // Whether the login of `key` for `userId` was stored;
    // WriteOutcomeUnknownException when that cannot be read.
    bool loginStored(const std::string& key, int64_t userId);

    // Links a paid sale to the current log, once: a second call for the same
    // sale and log stores nothing more. StateError("No element") without a log.
    void logOrder(const std::string& orderUuid, const std::string& posId, int64_t storeId);

    // The closing, as one unit: the current log's ending cash and closing time
    // and the end of every open working period, all stored or none.
    // StateError("No element") without a log. `key` (a new one when empty)
    // is stored with the closing: a closing of that key already stored
    // stores nothing more, and a lost answer is settled by looking it up;
    // WriteOutcomeUnknownException when that fails too. Answers the ending
    // cash stored: that of the earlier press when the key was stored already.
    int64_t closingProcess(int64_t endingCash, const std::string& posId, const std::string& key = {});

    // The opening's float becomes the current log's starting cash, unless the
    // log has one: the opening that began the day keeps its float.
    void keepOpeningFloat(const std::string& posId, int64_t exchangeMoney);
    // The float the register's open log keeps from the opening that began the
    // day; none when no log is open or none kept one.
    std::optional<int64_t> keptOpeningFloat(const std::string& posId);

    // The current log of this machine's register, or none; StateError("No
    // element") without a register row.
    std::optional<ActivityLogsDto> getCurrent();

    // The newest open working period of the current log; StateError("No
    // element") without a register row, a log or an open period.
    ActivityLogUserLinksDto getCurrentActivityLogUser();

    // The sums of the sales linked to the current log, each sale once, and of
    // the cash withdrawn during it. The starting cash is the log's, else the
    // change float the opening stored in the register row. StateError("No
    // element") without a log or when a linked sale cannot be read: no
    // partial report.
    CloseStoreProcessingDto purchaseReport(const std::string& posId);

private:
    DateTime now() const { return DateTime::fromTimePoint(clock_->now()); }
    ActivityLogsDto requireLog(const std::string& posId);
    // The log that the login of `key` was stored in, or none.
    std::optional<std::string> loginOf(const std::string& key, int64_t userId);

    std::shared_ptr<PosService> registers_;
    Repositories repositories_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace pos
