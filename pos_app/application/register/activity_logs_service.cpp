/*
 * Keeps a register's activity log through its day: logins open or mark the log, paid sales are
 * linked to it, and the closing ends it together with the working periods still open. Each method
 * finds the log afresh through the register's id, so a login has to come before a sale, a closing
 * or a report. Logins and closings go through settledWrite with a key that is stored in the rows
 * they write, which lets a repeated or unanswered call be recognised by a look-up. The report only
 * sums what the other methods linked to the log.
 */
#include "application/register/activity_logs_service.h"

#include <set>
#include <vector>

#include "application/settled_write.h"
#include "domain/core/state_error.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "platform/debug_log.h"
#include "platform/write_key.h"

namespace pos {

// A log without a uuid counts as no log, so callers may dereference uuidRM unchecked. The closing
// time is not looked at: a closed log passes as long as it is the register's current one.
ActivityLogsDto ActivityLogsService::requireLog(const std::string& posId) {
    auto log = repositories_.logs->getByPosId(posId);
    if (!log || !log->uuidRM) throw StateError("No element");
    return *log;
}

void ActivityLogsService::update(const std::string& posId, int64_t storeId, int64_t userId, const std::string& key) {
    const DateTime time = now();
    // Settled once, before the write: the look-up, the log and the working period must all carry
    // the same key, or a stored login would not be found again.
    const std::string loginKey = key.empty() ? newWriteKey() : key;
    const auto lookUp = [&] { return loginOf(loginKey, userId); };
    settledWrite<std::string>(*repositories_.transactions, "update", loginKey, lookUp, [&] {
        // Logins of one register one after another: a second one waits for
        // the first's log instead of opening a log of its own.
        repositories_.transactions->lockKey("opening:" + posId);
        // Read only under the register's lock. A read before it could still show no open log while
        // another login is just opening one.
        const auto current = repositories_.logs->getByPosId(posId);
        std::string logId;
        // Three cases open a new log: none yet, the current one closed, or one without a uuid to
        // link to. After an evening closing the next login lands here; a second login that day
        // finds the closing time empty and only marks the log.
        if (!current || current->closingTimeRM || !current->uuidRM) {
            ActivityLogsDto log;
            log.openingTimeRM = time;
            log.loginTimeRM = time;
            log.posIdRM = posId;
            log.storeIdRM = storeId;
            log.loginKeyRM = loginKey;
            logId = repositories_.logs->insert(log).uuidRM.value_or("");
        } else {
            logId = *current->uuidRM;
            repositories_.logs->markLogin(logId, time, loginKey);
        }
        // A login without a user has no working period; the key on the log itself is its only
        // trace, and loginOf searches there for it.
        if (userId == -1) return logId;
        ActivityLogUserLinksDto link;
        link.activityLogIdRM = logId;
        link.startWorkingTimeRM = time;
        link.userIdRM = userId;
        link.storeIdRM = storeId;
        // The period keeps the key of its own login, so a user's login can still be found after a
        // later one has put its key on the log.
        link.requestKeyRM = loginKey;
        repositories_.userLinks->insert(link);
        return logId;
    });
}

// A user's login is known by the working period it opened; one without a
// user by the log whose latest login it was.
std::optional<std::string> ActivityLogsService::loginOf(const std::string& key, int64_t userId) {
    if (userId != -1) {
        const auto link = repositories_.userLinks->getByRequestKey(key);
        if (link) return link->activityLogIdRM;
        return std::nullopt;
    }
    const auto log = repositories_.logs->getByLoginKey(key);
    // A log found without a uuid answers an empty string, not none: loginStored asks only whether
    // there is a value, and the login was stored.
    if (log) return log->uuidRM.value_or("");
    return std::nullopt;
}

bool ActivityLogsService::loginStored(const std::string& key, int64_t userId) {
    bool stored = false;
    try {
        repositories_.transactions->run([&] {
            // The look-up shares the key's lock, so it cannot run beside another transaction that
            // holds it.
            repositories_.transactions->lockKey(key);
            stored = loginOf(key, userId).has_value();
        });
    } catch (const std::exception& e) {
        // A failed read must not come back as false, which would tell the caller that the login
        // was not stored. It becomes an unknown outcome instead.
        debugLog()->error("login: key {} could not be looked up: {}", key, e.what());
        throw WriteOutcomeUnknownException(key);
    }
    return stored;
}

void ActivityLogsService::logOrder(const std::string& orderUuid, const std::string& posId, int64_t storeId) {
    debugLog()->debug("logOrder: posId:{} - orderUuid:{} - storeId:{}", posId, orderUuid, storeId);
    const auto log = requireLog(posId);
    ActivityLogOrderLinksDto link;
    link.activityLogIdRM = *log.uuidRM;
    link.orderIdRM = orderUuid;
    link.storeIdRM = storeId;
    repositories_.orderLinks->insert(link);
}

int64_t ActivityLogsService::closingProcess(int64_t endingCash, const std::string& posId, const std::string& key) {
    const DateTime time = now();
    const std::string closingKey = key.empty() ? newWriteKey() : key;
    // The id is fixed before the write, so the closing and the look-up that settles it speak of
    // the same log.
    const std::string logId = *requireLog(posId).uuidRM;
    const ActivityLogsDto closed = settledWrite<ActivityLogsDto>(
        *repositories_.transactions, "closingProcess", closingKey,
        [&] { return repositories_.logs->getClosedBy(logId, closingKey); },
        [&] {
            repositories_.logs->close(logId, endingCash, time, closingKey);
            // Every open period ends at the same moment as the log, inside the same unit, so no
            // closed log is left with staff still working in it.
            for (const auto& link : repositories_.userLinks->getOpenDataByActivity(logId)) {
                auto ended = link.copyWith(time);
                ended.startWorkingTimeRM = link.startWorkingTime(time);
                repositories_.userLinks->update(ended);
            }
            ActivityLogsDto written;
            written.uuidRM = logId;
            written.endingCashRM = endingCash;
            return written;
        });
    // The answer comes from the stored closing, not from the argument: with 500 stored under a
    // key, a second call for that log with 700 and the same key answers 500.
    return closed.endingCashRM.value_or(0);
}

void ActivityLogsService::keepOpeningFloat(const std::string& posId, int64_t exchangeMoney) {
    const auto log = repositories_.logs->getByPosId(posId);
    if (!log || !log->uuidRM || log->closingTimeRM) {
        debugLog()->warn("keepOpeningFloat: the register has no open log, the float stays on its row only");
        return;
    }
    // False means that the log already has a starting cash. After openings with 200 and then 300
    // on one log, 200 stays.
    if (!repositories_.logs->keepStartingCash(*log->uuidRM, exchangeMoney)) {
        debugLog()->info("keepOpeningFloat: the day's float is that of its first opening, {} is not kept",
                         exchangeMoney);
    }
}

std::optional<int64_t> ActivityLogsService::keptOpeningFloat(const std::string& posId) {
    const auto log = repositories_.logs->getByPosId(posId);
    // The float of a closed log belongs to a finished day and must not be offered for the next
    // one.
    if (!log || log->closingTimeRM) return std::nullopt;
    return log->startingCashRM;
}

std::optional<ActivityLogsDto> ActivityLogsService::getCurrent() {
    return repositories_.logs->getByPosId(registers_->requireCurrent().idRM);
}

ActivityLogUserLinksDto ActivityLogsService::getCurrentActivityLogUser() {
    const auto log = getCurrent();
    if (!log || !log->uuidRM) throw StateError("No element");
    const auto open = repositories_.userLinks->getOpenDataByActivity(*log->uuidRM);
    // Needed before back(), which is undefined on an empty list. Taking the last entry as the
    // newest relies on the repository listing the periods oldest first.
    if (open.empty()) throw StateError("No element");
    return open.back();
}

CloseStoreProcessingDto ActivityLogsService::purchaseReport(const std::string& posId) {
    const auto log = requireLog(posId);
    // One statement whatever the day's size; a sale linked twice by an older
    // register is still one sale, and a linked sale that cannot be read
    // spoils the whole report.
    const auto sales = repositories_.orderLinks->totalsByActivity(*log.uuidRM);
    // With 12 sales linked and 11 readable the sums would be too low without any sign of it, so
    // the report is refused.
    if (sales.storedSales != sales.linkedSales) throw StateError("No element");
    // The opening keeps the float in the register row; a log stores its own
    // starting cash only when something wrote one.
    std::optional<int64_t> startingCash = log.startingCashRM;
    if (!startingCash) {
        const auto row = registers_->getCurrent();
        // The row is that of this machine's register. For another posId its float would be a
        // foreign one, so the starting cash stays empty.
        if (row && row->idRM == posId) startingCash = row->exchangeMoneyRM;
    }
    // Start-up makes the table; a database that missed it reads no withdrawals.
    repositories_.withdrawals->createDB();
    return CloseStoreProcessingDto::fromTotals(startingCash, sales,
                                               repositories_.withdrawals->getByActivityLog(*log.uuidRM));
}

}  // namespace pos
