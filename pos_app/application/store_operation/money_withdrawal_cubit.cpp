/*
 * Loads who withdraws at which register and stores withdrawals so that one whose answer was lost
 * is not stored twice. init fills the state with the register, user, log and link; saveWithdrawal
 * needs that user, checks the amount, then queues the write. The saving_ flag, set at the press
 * and dropped when the save ends either way, turns further presses away and decides the loading
 * state when an init finishes meanwhile. Writes of unknown outcome are kept in UnsettledWrites
 * under kKind, and the next save looks there first.
 */
#include "application/store_operation/money_withdrawal_cubit.h"

#include <utility>

#include "domain/core/database_error.h"
#include "domain/core/failure_kind.h"
#include "domain/core/state_error.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "platform/write_key.h"

namespace pos {
namespace {

constexpr const char* kKind = "withdrawal";

// The cashier sees the kind of the failure, never its text.
std::string failureMessage(std::exception_ptr error) {
    // Tested in this order, so an error that matches both kinds gets the unknown-outcome message
    // rather than the plain database one.
    if (isFailureOf<WriteOutcomeUnknownException>(error)) return S::current().err_com_outcome_unknown();
    if (isFailureOf<DatabaseError>(error)) return S::current().err_com_007();
    return S::current().general_error_message();
}

}  // namespace

WithdrawalAmount WithdrawalAmount::read(const std::string& text) {
    if (text.empty()) return {std::nullopt, S::current().err_com_001()};
    const std::optional<int64_t> amount = readAmount(text);
    // The limit itself is allowed: 100000000 passes and 100000001 gets the same message as text
    // that cannot be read. Zero is readable, so it has its own message below.
    if (!amount || *amount > kMaximum) return {std::nullopt, S::current().err_com_002()};
    if (*amount == 0) return {std::nullopt, S::current().err_pos_002()};
    return {amount, {}};
}

MoneyWithdrawalCubit::MoneyWithdrawalCubit(Services services, BackgroundCalls calls)
    : StateHolder(MoneyWithdrawalState{}), services_(std::move(services)), calls_(std::move(calls)) {
    // The save step uses this pointer without testing it.
    if (!services_.unsettled) services_.unsettled = std::make_shared<UnsettledWrites>();
}

MoneyWithdrawalState MoneyWithdrawalCubit::withLoading(bool loading) const {
    // A copy of the whole state, so the outcome, the amount error and the stored row stay unless
    // the caller changes them.
    MoneyWithdrawalState next = state();
    next.isLoading = loading;
    return next;
}

void MoneyWithdrawalCubit::init() {
    // Gathers the four reads so they reach the page in one state; if one of them throws, none is
    // published.
    struct Loaded {
        std::optional<PosDto> pos;
        std::optional<UserDto> user;
        std::optional<ActivityLogsDto> activityLog;
        ActivityLogUserLinksDto link;
    };
    operations_.enqueue(
        "init",
        [this](const OperationQueue::Handle& op) {
            emitAlways(withLoading(true));
            calls_.run(
                [s = services_] {
                    Loaded loaded;
                    loaded.pos = s.registers->getCurrent();
                    loaded.user = s.users->getCurrent();
                    loaded.activityLog = s.activityLogs->getCurrent();
                    loaded.link = s.activityLogs->getCurrentActivityLogUser();
                    return loaded;
                },
                op.finish([this](Loaded loaded) {
                    // A confirmation pressed meanwhile keeps its loading state.
                    MoneyWithdrawalState next = withLoading(saving_);
                    next.pos = std::move(loaded.pos);
                    next.user = std::move(loaded.user);
                    next.activityLog = std::move(loaded.activityLog);
                    next.activityLogUserLinks = std::move(loaded.link);
                    emitAlways(std::move(next));
                    debugLog()->info("withdrawal: ready");
                }),
                op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("Error initializing MoneyWithdrawalCubit: {}", describeFailure(error));
            // After a failed init the page stops loading, unless a save is under way, which ends
            // its own loading.
            emitAlways(withLoading(saving_));
        });
}

void MoneyWithdrawalCubit::saveWithdrawal(const std::string& amountText, const std::string& note) {
    if (saving_) {
        debugLog()->info("saveWithdrawal: a withdrawal is being stored, the press is ignored");
        return;
    }
    const WithdrawalAmount amount = WithdrawalAmount::read(amountText);
    MoneyWithdrawalState next = state();
    // What the previous confirmation left is wiped first, because the new state is a copy and
    // would otherwise show an old message or row.
    next.outcome = next.outcome.cleared();
    next.amountError.clear();
    next.stored.reset();
    if (!amount.amount) {
        next.amountError = amount.error;
        emitAlways(std::move(next));
        return;
    }
    // Taken at the press, before anything is read: a second press finds it.
    saving_ = true;
    next.isLoading = true;
    emitAlways(std::move(next));

    struct Saved {
        WithdrawalDto row;
        std::optional<PosDto> pos;
    };
    operations_.enqueue(
        "saveWithdrawal",
        [this, yen = *amount.amount, note](const OperationQueue::Handle& op) {
            // Tested when the queued step starts, not at the press, so a user loaded in between
            // counts. It also guards the dereference in the capture below.
            if (!state().user) throw StateError("no user on duty at the register");
            calls_.run(
                [s = services_, user = *state().user, link = state().activityLogUserLinks, yen, note] {
                    // The kept withdrawal first, before anything else is read.
                    const auto kept = s.unsettled->of(kKind);
                    try {
                        std::string key;
                        std::optional<WithdrawalDto> earlier;
                        if (kept) {
                            key = kept->key;
                            // Another amount waits for the kept one: found, that is the withdrawal.
                            if (kept->data.value("amount", int64_t{0}) != yen) earlier = s.withdrawals->lookUp(key);
                        }
                        // Read before the kept withdrawal is settled: if this throws, settle has
                        // not been called and the next press still finds the kept one.
                        std::optional<PosDto> pos = s.registers->getCurrent();
                        // Example: 5000 is kept and 3000 is typed. If the 5000 is found, it is
                        // settled and its row answers this press; the 3000 is not sent.
                        if (earlier) {
                            s.unsettled->settle(key);
                            return Saved{std::move(*earlier), std::move(pos)};
                        }
                        // Reached with another amount only when the lookup found nothing. In the
                        // example the 5000 is given up, and the cleared key makes the 3000 take a
                        // new one.
                        if (kept && kept->data.value("amount", int64_t{0}) != yen) {
                            s.unsettled->settle(key);  // settled as not stored
                            key.clear();
                        }
                        // A key is left here only when the typed amount equals the kept one, so
                        // the resend goes out under the key of the first attempt.
                        if (key.empty()) key = newWriteKey();
                        const std::optional<ActivityLogsDto> log = s.activityLogs->getCurrent();
                        // The amount put into this JSON is what a later press compares with its
                        // own, so its name must match the one read above.
                        WithdrawalDto row = s.unsettled->sendKept(
                            {kKind, key, Json{{"amount", yen}, {"note", note}}},
                            [&] { return s.withdrawals->saveWithdrawData(log, link, yen, note, pos, user, key); });
                        return Saved{std::move(row), std::move(pos)};
                    } catch (...) {
                        // The database still away: the kept one still waits, and the press says so.
                        if (kept) s.unsettled->rethrowOverKept(kept->key, std::current_exception());
                        // Passes on the original error when nothing was kept, or if the call above
                        // returns.
                        throw;
                    }
                },
                op.finish([this](Saved saved) {
                    // Released before the state goes out, so a press made in answer to that state
                    // is accepted.
                    saving_ = false;
                    debugLog()->info("withdrawal: stored");
                    MoneyWithdrawalState done = withLoading(false);
                    done.pos = std::move(saved.pos);
                    done.stored = std::move(saved.row);
                    emitAlways(std::move(done));
                }),
                op.failure());
        },
        [this](std::exception_ptr error) { saveFailed(std::move(error)); });
}

void MoneyWithdrawalCubit::saveFailed(std::exception_ptr error) {
    debugLog()->error("Error saving withdrawal: {}", describeFailure(error));
    saving_ = false;
    MoneyWithdrawalState next = withLoading(false);
    // The outcome was cleared at the press, so this message belongs to this save alone; the typed
    // amount is not part of the state.
    next.outcome = next.outcome.next(failureMessage(error));
    emitAlways(std::move(next));
}

}  // namespace pos
