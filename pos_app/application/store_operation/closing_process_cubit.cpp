/*
 * Keeps the till count by denomination and stores its total as the day's ending cash. Edits of a
 * count go through updateQuantityMoney(), which sums the total anew and selects the row, so the
 * keypad works on the row last touched. The report and the closing are queued operations that work
 * in the background and emit their result when they finish. A closing first settles the register's
 * other kept writes, then goes out under a write key that a later press uses again if the outcome
 * stayed unknown.
 */
#include "application/store_operation/closing_process_cubit.h"

#include <cstdlib>
#include <utility>

#include "domain/core/failure_kind.h"
#include "domain/core/state_error.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "platform/write_key.h"

namespace pos {

namespace {

// The name under which a closing is kept and found again. Settling, looking up and sending must
// use the same one, or a kept closing would not be recognised as this page's own.
constexpr const char* kClosing = "closing";

}  // namespace

std::vector<ClosingProcessState::CountRow> ClosingProcessState::initialRows() {
    // The rows must number kRows: validRow() and the wrap-around in moveToNextTextField() rely on
    // it when they index them.
    constexpr int64_t denominations[kRows] = {10000, 5000, 2000, 1000, 500, 100, 50, 10, 5, 1};
    std::vector<CountRow> rows;
    for (const int64_t yen : denominations) rows.push_back({yen, 0});
    return rows;
}

std::string ClosingProcessState::CountRow::label() const { return FormatMoneyInt::formatMoney(yen); }

// at() throws std::out_of_range for a row that does not exist.
std::string ClosingProcessState::fieldText(int i) const { return FormatMoneyInt::formatMoney(rows.at(i).count); }

std::optional<std::string> ClosingProcessState::confirmationMessage() const {
    const int64_t expected = purchaseReportResult.expectedCash();
    // Tested before the comparison, so a count of 0 is questioned even when the expected cash is 0
    // as well.
    if (totalValue == 0) return S::current().inf_pos_010();
    if (totalValue != expected) {
        // The question carries the size of the difference, not its direction: 9,500 counted
        // against 10,000 expected gives "500", and so does 10,500.
        return S::current().info_pos_012(FormatMoneyInt::formatMoney(std::llabs(totalValue - expected)));
    }
    return std::nullopt;
}

ClosingProcessCubit::ClosingProcessCubit(Services services, BackgroundCalls calls)
    : StateHolder(ClosingProcessState{}), services_(std::move(services)), calls_(std::move(calls)) {
    if (!services_.unsettled) services_.unsettled = std::make_shared<UnsettledWrites>();
}

void ClosingProcessCubit::purchaseReport() {
    struct Read {
        CloseStoreProcessingDto report;
        std::optional<UserDto> user;
        bool hasRegister = false;
    };
    auto failed = [this](std::exception_ptr error) {
        debugLog()->error("the closing report could not be read: {}", describeFailure(error));
        // Starts from the present state, so a report read earlier stays in place beside the
        // failure message.
        ClosingProcessState next = state();
        next.isLoading = false;
        next.outcome = next.outcome.next(S::current().err_com_007());
        emit(std::move(next));
    };
    operations_.enqueue(
        "purchaseReport",
        [this](const OperationQueue::Handle& op) {
            ClosingProcessState loading = state();
            loading.isLoading = true;
            emit(std::move(loading));
            calls_.run(
                [s = services_] {
                    Read read;
                    const auto row = s.registers->getCurrent();
                    // A missing register is no failure here: the report and name in the state stay
                    // and only the loading flag is cleared.
                    if (!row) return read;
                    read.hasRegister = true;
                    read.user = s.users->getById(row->userIdRM.value_or(-1));
                    read.report = s.activityLogs->purchaseReport(row->idRM);
                    return read;
                },
                op.finish([this](const Read& read) {
                    ClosingProcessState next = state();
                    if (read.hasRegister) {
                        next.purchaseReportResult = read.report;
                        if (read.user) next.nameUser = read.user->nameKanaRM.value_or("");
                    }
                    next.isLoading = false;
                    emit(std::move(next));
                    debugLog()->info("closing: report read");
                }),
                op.failure());
        },
        failed);
}

void ClosingProcessCubit::submitStoreClosingProcess() {
    // One press, one closing: the state is taken at the press, before any read.
    if (state().isSubmitLoading) return;
    // The previous closing's result is wiped together with raising the flag, so `closed` cannot
    // still be true from an earlier press while this one runs.
    ClosingProcessState submitting = state();
    submitting.isSubmitLoading = true;
    submitting.outcome = submitting.outcome.cleared();
    submitting.closed = false;
    submitting.closedWith.reset();
    emit(std::move(submitting));
    // The ending cash stored, or none when the closing was not stored.
    auto answer = [this](std::optional<int64_t> stored, std::string failure) {
        debugLog()->info("closing: {}", stored ? "stored" : "not stored");
        ClosingProcessState next = state();
        next.isSubmitLoading = false;
        next.outcome = stored ? next.outcome.cleared() : next.outcome.next(std::move(failure));
        next.closed = stored.has_value();
        // Taken from the stored closing rather than from totalValue: one sent again under its kept
        // key may have been stored with an earlier count.
        next.closedWith = stored;
        emit(std::move(next));
    };
    operations_.enqueue(
        "submitStoreClosingProcess",
        [this, answer](const OperationQueue::Handle& op) {
            // The total is copied when the operation starts, so edits made while the closing runs
            // do not change what is sent.
            calls_.run(
                [s = services_, counted = state().totalValue] {
                    // The day closes over settled writes only; its own kept closing goes again.
                    s.keptWrites.settleAll(*s.unsettled, kClosing);
                    const auto kept = s.unsettled->of(kClosing);
                    // A closing kept from an earlier press goes out under its old key; a new key
                    // would make it a second closing.
                    const std::string key = kept ? kept->key : newWriteKey();
                    try {
                        const auto row = s.registers->getCurrent();
                        // Without a register nothing is stored, so the day is not closed.
                        if (!row) throw StateError("No element");
                        return s.unsettled->sendKept(
                            {kClosing, key, Json{{"ending_cash", counted}, {"pos_id", row->idRM}}},
                            [&] { return s.activityLogs->closingProcess(counted, row->idRM, key); });
                    } catch (...) {
                        // The database still away: the kept closing still waits, and the press says so.
                        if (kept) s.unsettled->rethrowOverKept(key, std::current_exception());
                        // With no kept closing, the failure goes on as it came.
                        throw;
                    }
                },
                op.finish([answer](int64_t endingCash) { answer(endingCash, {}); }), op.failure());
        },
        [answer](std::exception_ptr error) {
            debugLog()->error("the closing was not stored: {}", describeFailure(error));
            if (isFailureOf<UnsettledOnCheckoutError>(error)) {
                answer(std::nullopt, S::current().err_unsettled_on_checkout());
                return;
            }
            if (isFailureOf<WriteOutcomeUnknownException>(error)) {
                // Kept by the register for the next press, which settles it.
                answer(std::nullopt, S::current().err_com_outcome_unknown());
                return;
            }
            // Any other failure, a missing register included, ends in the general message.
            answer(std::nullopt, S::current().err_com_007());
        });
}

void ClosingProcessCubit::updateQuantityMoney(int i, int64_t quantity) {
    if (!validRow(i)) return;
    ClosingProcessState next = state();
    // The quantity is stored as given; the keypad, the field and the step methods check its range
    // before they call this.
    next.rows[i].count = quantity;
    // Summed over all rows instead of adjusted by the change, so the total cannot drift from the
    // counts: 3 of 10,000 and 2 of 500 give 31,000.
    int64_t total = 0;
    for (const ClosingProcessState::CountRow& row : next.rows) total += row.total();
    next.totalValue = total;
    next.index = i;
    emit(std::move(next));
}

void ClosingProcessCubit::increaseQuantity(int i) {
    if (!validRow(i)) return;
    const int64_t count = state().rows[i].count;
    if (count < ClosingProcessState::kMaxQuantity) updateQuantityMoney(i, count + 1);
}

void ClosingProcessCubit::decreaseQuantity(int i) {
    if (!validRow(i)) return;
    const int64_t count = state().rows[i].count;
    if (count > 0) updateQuantityMoney(i, count - 1);
}

void ClosingProcessCubit::deleteItem(int i) { updateQuantityMoney(i, 0); }

void ClosingProcessCubit::onPressedNumberKeyboard(const std::string& key) {
    const int i = state().index;
    // The key's digits go after the count's, as typed into the field.
    int64_t typed = state().rows[i].count;
    // The key is taken whole or not at all. With 12 in the row, "00" passes through 120 to 1200,
    // which exceeds 999, so the count stays 12. Testing after each digit also keeps a long key
    // from overflowing.
    for (const char c : key) {
        if (c < '0' || c > '9') return;
        typed = typed * 10 + (c - '0');
        if (typed > ClosingProcessState::kMaxQuantity) return;
    }
    updateQuantityMoney(i, typed);
}

void ClosingProcessCubit::deleteLastCharacter() {
    const int i = state().index;
    // Integer division drops the last digit: 125 becomes 12, and 5 becomes 0.
    updateQuantityMoney(i, state().rows[i].count / 10);
}

void ClosingProcessCubit::moveToNextTextField(std::optional<int> indexTap) {
    ClosingProcessState next = state();
    if (indexTap) {
        if (!validRow(*indexTap)) return;
        next.index = *indexTap;
    } else {
        // Moves down one row and wraps from the last, 9, back to 0.
        next.index = (next.index + 1) % ClosingProcessState::kRows;
    }
    emit(std::move(next));
}

std::optional<std::string> ClosingProcessCubit::typeQuantity(int i, const std::string& text) {
    if (!validRow(i)) return std::nullopt;
    const auto quantity = readAmount(text);
    if (!quantity || *quantity > ClosingProcessState::kMaxQuantity) return "err_com_002";
    updateQuantityMoney(i, *quantity);
    return std::nullopt;
}

}  // namespace pos
