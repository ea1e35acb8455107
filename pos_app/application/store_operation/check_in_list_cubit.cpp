/*
 * Checks the register's configured peripherals against the attached devices and publishes one
 * status for each configured one. A check is a chain inside one queued operation: the register row
 * on the store worker, the detection on the device worker, then the matching on the store worker
 * again, and publish() last. started_ ties the steps together: a check whose number is no longer
 * the latest is skipped before it starts or dropped before it is shown. The store id is read by a
 * separate operation that leaves the list alone.
 */
#include "application/store_operation/check_in_list_cubit.h"

#include <algorithm>
#include <optional>
#include <set>

#include "domain/core/state_error.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

std::string describe(const PeripheralDto& peripheral) { return toJson(peripheral).dump(); }

std::string describe(Status status) { return status == Status::success ? "Status.success" : "Status.fail"; }

// Equality goes by the JSON form, so a field that toJson leaves out does not count as a
// difference.
bool samePeripheral(const PeripheralDto& a, const PeripheralDto& b) { return toJson(a) == toJson(b); }

}  // namespace

std::string CheckInListState::describe() const {
    const auto flag = [](bool value) { return value ? std::string("true") : std::string("false"); };
    std::string text = "CheckInListState(data: [";
    // Qualified, because the member describe() hides the free functions of that name inside this
    // class.
    for (std::size_t i = 0; i < data.size(); ++i) text += (i ? ", " : "") + pos::describe(data[i]);
    text += "], connectionStatus: [";
    for (std::size_t i = 0; i < connectionStatus.size(); ++i) {
        text += (i ? ", (" : "(") + pos::describe(connectionStatus[i].first) + ", " +
                pos::describe(connectionStatus[i].second) + ")";
    }
    return text + "], isLoading: " + flag(isLoading) + ", isAllSuccess: " + flag(isAllSuccess) +
           ", storeId: " + std::to_string(storeId) + ", isSyncData: " + flag(isSyncData) + ")";
}

bool CheckInListState::operator==(const CheckInListState& other) const {
    const auto sameEntry = [](const Entry& a, const Entry& b) {
        return a.second == b.second && samePeripheral(a.first, b.first);
    };
    // std::equal is given both ends of both lists, so lists of different lengths are unequal and
    // neither is read past its end. The order of the entries counts too.
    return isLoading == other.isLoading && isAllSuccess == other.isAllSuccess && storeId == other.storeId &&
           isSyncData == other.isSyncData &&
           std::equal(data.begin(), data.end(), other.data.begin(), other.data.end(), samePeripheral) &&
           std::equal(connectionStatus.begin(), connectionStatus.end(), other.connectionStatus.begin(),
                      other.connectionStatus.end(), sameEntry);
}

CheckInListCubit::CheckInListCubit(Services services, BackgroundCalls storeCalls, BackgroundCalls deviceCalls)
    : StateHolder(CheckInListState{}),
      services_(std::move(services)),
      storeCalls_(std::move(storeCalls)),
      deviceCalls_(std::move(deviceCalls)) {}

void CheckInListCubit::getDataPos() {
    operations_.enqueue(
        "getDataPos",
        [this](const OperationQueue::Handle& op) {
            storeCalls_.run([registers = services_.registers] { return registers->requireCurrent(); },
                            op.finish([this](const PosDto& row) {
                                CheckInListState next = state();
                                // A register without a store gives -1, which differs from the 0
                                // the state starts with.
                                next.storeId = row.storeIdRM.value_or(-1);
                                emit(std::move(next));
                            }),
                            op.failure());
        },
        [](std::exception_ptr error) { debugLog()->error("getDataPos: {}", describeFailure(error)); });
}

int CheckInListCubit::checkPeripheral() {
    // The number is taken at the call, not when the operation starts, so asking for a check
    // outdates the earlier ones at once. If checks 2 and 3 are asked for while 1 runs, 2 ends
    // without touching the devices, 1 is dropped in publish() and 3 is shown.
    const int check = ++started_;
    operations_.enqueue(
        "checkPeripheral",
        [this, check](const OperationQueue::Handle& op) {
            // A check that waited behind another while a later one was asked for is not made.
            if (check != started_) return op.done();
            debugLog()->debug("check-in list: check {} reads the register and its devices", check);
            storeCalls_.run(
                [registers = services_.registers] { return registers->getCurrent(); },
                op.step([this, op, check](const std::optional<PosDto>& row) {
                    // The register row is copied into the next step, since the reference given to
                    // this one need not live until the devices have answered.
                    deviceCalls_.run(
                        [peripherals = services_.peripherals] { return peripherals->detectPeripherals(); },
                        op.step([this, op, check, row](const std::vector<PeripheralDto>& detected) {
                            debugLog()->debug("checkPeripheral: {}", detected.size());
                            // Without a register there is no id to match the devices against. The
                            // row is tested only here, so the detection has already run by then.
                            if (!row) throw StateError("No element");
                            storeCalls_.run(
                                [peripherals = services_.peripherals, detected, posId = row->idRM] {
                                    // The braces evaluate left to right, so match() has finished
                                    // before the configured peripherals are read.
                                    return Matched{peripherals->match(detected, posId),
                                                   peripherals->getPeripherals(posId)};
                                },
                                op.finish([this, check](const Matched& matched) { publish(check, matched); }),
                                op.failure());
                        }),
                        op.failure());
                }),
                op.failure());
        },
        [this, check](std::exception_ptr error) { checkFailed(check, error); });
    return check;
}

void CheckInListCubit::publish(int check, const Matched& matched) {
    // The number is compared again because a new check may have been asked for while this one
    // waited for the devices. Its older result would otherwise replace the list and end the
    // spinner of the newer check.
    if (check != started_) {
        debugLog()->debug("checkPeripheral {}: a later check runs, its result is dropped", check);
        return;
    }
    // Only the ids decide the status: with 1, 2 and 3 configured and 1 and 3 available, the
    // entries read success, fail, success and isAllSuccess is false.
    std::set<int64_t> available;
    std::string ids;
    for (const auto& peripheral : matched.available) {
        available.insert(peripheral.id());
        ids += (ids.empty() ? "" : ", ") + std::to_string(peripheral.id());
    }
    debugLog()->debug("availablePeripheralIds: [{}]", ids);

    CheckInListState next = state();
    next.data = matched.available;
    // The state was copied with the previous check's entries, which would otherwise stay in front
    // of the new ones.
    next.connectionStatus.clear();
    for (const auto& peripheral : matched.configured) {
        next.connectionStatus.emplace_back(peripheral,
                                           available.count(peripheral.id()) ? Status::success : Status::fail);
    }
    debugLog()->debug("connect: {}- {} checked", matched.configured.size(), next.connectionStatus.size());
    next.isLoading = false;
    // all_of is true for an empty list, so a register with no configured peripherals counts as all
    // connected.
    next.isAllSuccess = std::all_of(next.connectionStatus.begin(), next.connectionStatus.end(),
                                    [](const CheckInListState::Entry& e) { return e.second == Status::success; });
    debugLog()->info("check-in list: check {} done, {} of {} connected", check, next.data.size(),
                     next.connectionStatus.size());
    emit(std::move(next));
}

void CheckInListCubit::checkFailed(int check, const std::exception_ptr& error) const {
    // The list keeps what it showed; "Re Do" tries again.
    debugLog()->error("error: check {}: {}", check, describeFailure(error));
}

// checkPeripheral() raises the number first, so a check already under way can no longer clear the
// spinner set here.
void CheckInListCubit::reCheckPeripheral() {
    checkPeripheral();
    CheckInListState loading = state();
    loading.isLoading = true;
    emit(std::move(loading));
}

bool CheckInListCubit::syncData() {
    CheckInListState syncing = state();
    syncing.isSyncData = true;
    emit(std::move(syncing));
    return false;
}

}  // namespace pos
