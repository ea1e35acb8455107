#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/register/activity_logs_service.h"
#include "application/register/pos_service.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The change float as the cashier typed it, read once: the field's message and
// the amount stored both come from this reading. No message means `amount`
// holds the float to store.
struct OpeningAmountReading {
    std::optional<int64_t> amount;
    std::string message;  // the catalog's text; empty when the amount is valid

    static constexpr int64_t kMaxYen = 100'000'000;
    static OpeningAmountReading read(std::string_view text);
};

// The opening page's state. The default variant carries the opening being
// entered; `next` is emitted once, when the opening is stored.
struct OpeningProcessStoreState {
    enum class Variant { initial, next };

    Variant variant = Variant::initial;
    int64_t exchangeMoney = 0;
    std::string staffCode;
    std::string storeOpeningDate;  // "yyyy/MM/dd"
    bool validation = true;
    bool isLoading = false;
    // While the opening is being stored; presses are ignored meanwhile.
    bool isStoring = false;
    // How the last opening ended: one that was not stored holds the catalog's message.
    Outcome outcome;
    // The float the day keeps from its first opening (an opening after a
    // logout): the one this opening stores; none when the day has none yet.
    std::optional<int64_t> keptFloat;

    static OpeningProcessStoreState next();
    bool isNext() const { return variant == Variant::next; }

    // "OpeningProcessStoreState(exchangeMoney: 0, staffCode: , ...)".
    std::string describe() const;
    bool operator==(const OpeningProcessStoreState&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const OpeningProcessStoreState& state) {
    return out << state.describe();
}

// Stores the change float and the opening day on the register's row, and
// the float as the day's starting cash unless an earlier opening of the same
// activity log (before a logout) has already given it. A
// register without its row, or a database that fails, leaves the opening
// unfinished with its message; one opening is stored however often the
// cashier presses.
class OpeningProcessStoreCubit : public StateHolder<OpeningProcessStoreState> {
public:
    OpeningProcessStoreCubit(std::shared_ptr<PosService> registers, std::shared_ptr<ActivityLogsService> activityLogs,
                             BackgroundCalls calls);

    // Reads the float the day already keeps, if any, into `keptFloat`.
    void readKeptFloat();
    void changeDate(const std::string& day);
    // Stores `amount` (the kept float, when the day keeps one) and the state's day. False when an opening is already
    // being stored: this press is ignored.
    bool editUserInfo(int64_t amount);

private:
    std::shared_ptr<PosService> registers_;
    std::shared_ptr<ActivityLogsService> activityLogs_;
    BackgroundCalls calls_;
    // Last: closed first, so no store comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
