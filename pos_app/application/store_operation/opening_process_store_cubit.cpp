/*
 * Takes the day's opening float and stores it. OpeningAmountReading turns the typed text into an
 * amount or a message; readKeptFloat fetches a float the day may already keep, and editUserInfo
 * writes the register's row and then the kept float. The state itself is the guard against double
 * presses: isStoring is emitted before the work is queued, and the next variant, emitted on
 * success, refuses presses from then on. A failure drops isStoring, so the cashier can press
 * again.
 */
#include "application/store_operation/opening_process_store_cubit.h"

#include <algorithm>
#include <exception>

#include "application/failure_message.h"
#include "domain/core/state_error.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

bool hasLatinLetter(std::string_view text) {
    // Compares single bytes. The bytes of a multi-byte UTF-8 character lie outside both ranges, so
    // ASCII letters alone match.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

}  // namespace

OpeningAmountReading OpeningAmountReading::read(std::string_view text) {
    const S& s = S::current();
    if (text.empty()) return {std::nullopt, s.err_com_001()};
    // Tested before readAmount, so a text such as 12a is refused whatever readAmount would make of
    // it.
    if (hasLatinLetter(text)) return {std::nullopt, s.err_com_002()};
    const std::optional<int64_t> amount = readAmount(text);
    // What cannot be read is never taken for 0.
    if (!amount) return {std::nullopt, s.err_com_002()};
    if (*amount == 0) return {std::nullopt, s.err_pos_002()};
    // 100000000 is still accepted; 100000001 gets the message for unreadable text.
    if (*amount > kMaxYen) return {std::nullopt, s.err_com_002()};
    return {amount, {}};
}

OpeningProcessStoreState OpeningProcessStoreState::next() {
    // Built from the defaults, not from the current state: the day, the amounts and the kept float
    // are gone, and isStoring is false. The variant is what blocks further presses.
    OpeningProcessStoreState state;
    state.variant = Variant::next;
    state.isLoading = true;
    return state;
}

std::string OpeningProcessStoreState::describe() const {
    const auto flag = [](bool value) { return value ? std::string("true") : std::string("false"); };
    // The outcome, isStoring and keptFloat are not printed, so states that compare unequal can
    // give the same text.
    return std::string(isNext() ? "OpeningProcessStoreState.next(" : "OpeningProcessStoreState(") +
           "exchangeMoney: " + std::to_string(exchangeMoney) + ", staffCode: " + staffCode +
           ", storeOpeningDate: " + storeOpeningDate + ", validation: " + flag(validation) +
           ", isLoading: " + flag(isLoading) + ")";
}

OpeningProcessStoreCubit::OpeningProcessStoreCubit(std::shared_ptr<PosService> registers,
                                                   std::shared_ptr<ActivityLogsService> activityLogs,
                                                   BackgroundCalls calls)
    : StateHolder(OpeningProcessStoreState{}),
      registers_(std::move(registers)),
      activityLogs_(std::move(activityLogs)),
      calls_(std::move(calls)) {}

void OpeningProcessStoreCubit::readKeptFloat() {
    operations_.enqueue(
        "readKeptFloat",
        [this](const OperationQueue::Handle& op) {
            // The kept float is looked up by the register's id, so a register that cannot be read
            // ends in the error step and keptFloat stays as it was.
            calls_.run([registers = registers_,
                        logs = activityLogs_] { return logs->keptOpeningFloat(registers->requireCurrent().idRM); },
                       op.finish([this](std::optional<int64_t> kept) {
                           OpeningProcessStoreState read = state();
                           // An empty result is stored too; editUserInfo then falls back to the
                           // typed amount.
                           read.keptFloat = kept;
                           emit(std::move(read));
                       }),
                       op.failure());
        },
        [](std::exception_ptr error) {
            // The page then takes a float as on a day's first opening.
            debugLog()->error("readKeptFloat: {}", describeFailure(error));
        });
}

void OpeningProcessStoreCubit::changeDate(const std::string& day) {
    OpeningProcessStoreState changed = state();
    changed.storeOpeningDate = day;
    emit(std::move(changed));
}

bool OpeningProcessStoreCubit::editUserInfo(int64_t amount) {
    // False means the press was dropped and nothing was emitted or queued.
    if (state().isStoring || state().isNext()) return false;
    debugLog()->debug("opening: storing the day's float of {} yen", amount);
    // Taken at the press, before anything is read: a second press finds it.
    OpeningProcessStoreState storing = state();
    storing.isStoring = true;
    storing.outcome = storing.outcome.cleared();
    emit(std::move(storing));

    operations_.enqueue(
        "editUserInfo",
        [this, typed = amount](const OperationQueue::Handle& op) {
            // A day that keeps its float stores that one, never a figure it would drop.
            const int64_t kept = state().keptFloat.value_or(typed);
            // Shows the amount really being stored: with 50000 kept and 30000 typed, the page, the
            // register's row and the log all get 50000.
            OpeningProcessStoreState withAmount = state();
            withAmount.exchangeMoney = kept;
            emit(std::move(withAmount));
            // The day is copied as this step starts: a changeDate made before that counts, a later
            // one does not reach this store.
            calls_.run(
                [registers = registers_, logs = activityLogs_, kept, day = state().storeOpeningDate] {
                    const bool stored =
                        registers->addUserInfo(PosService::UserInfo{.exchangeMoney = kept, .storeOpeningDate = day});
                    // Thrown before the float is kept, so a day does not keep a float whose
                    // register row was not written.
                    if (!stored) throw StateError("the register has no row: the opening was not stored");
                    logs->keepOpeningFloat(registers->requireCurrent().idRM, kept);
                },
                op.finish([this] {
                    OpeningProcessStoreState stored = OpeningProcessStoreState::next();
                    // next() begins with a fresh outcome, so the current one is carried over,
                    // cleared.
                    stored.outcome = state().outcome.cleared();
                    emit(std::move(stored));
                }),
                op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("editUserInfo: {}", describeFailure(error));
            // A copy of the current state, so the day and amount entered are still there for
            // another try.
            OpeningProcessStoreState failed = state();
            failed.isStoring = false;
            // A state error: the register's row is gone, the opening was not stored.
            failed.outcome = failed.outcome.next(failureMessage<StateError>(error));
            emit(std::move(failed));
        });
    // True says the press was taken, not that the opening is stored; the result arrives later as
    // the next variant or a failed outcome.
    return true;
}

}  // namespace pos
