/*
 * Holds the state of the register setup page and runs its reads and its save. Choices of store and
 * devices are emitted at once, while anything that needs the services is queued as an operation,
 * runs through calls_ on copied values, and comes back through the operation's finish or failure.
 * Answers are applied to the state as it is by then, so choices made meanwhile are kept. A save is
 * guarded by saving_ from the press until its success or failure handler, and both handlers must
 * free it.
 */
#include "application/register/config_store_info_cubit.h"

#include <utility>

#include "domain/core/failure_kind.h"
#include "domain/core/state_error.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

// Given twice to sendKept, so all setup saves go by the same names and differ only in their
// content.
constexpr const char* kSetupSave = "setup_save";

// There is no default case, so a compiler can warn when a new variant is left out; initial falls
// through to the last return.
const char* nameOf(ConfigStoreInfoState::Variant variant) {
    switch (variant) {
        case ConfigStoreInfoState::Variant::loading:
            return "loading";
        case ConfigStoreInfoState::Variant::reloadUsbDevices:
            return "reloadUsbDevices";
        case ConfigStoreInfoState::Variant::initial:
            break;
    }
    return "initial";
}

}  // namespace

// Fields that are not parameters, such as saved and outcome, are carried over.
// copyWith(std::nullopt, std::nullopt, "3") changes the number alone. A bare std::nullopt is the
// outer none and leaves the field; clearing takes an outer optional that holds an empty one.
ConfigStoreInfoState ConfigStoreInfoState::copyWith(std::optional<DeviceSelection> devices,
                                                    std::optional<std::optional<StoreDto>> newStore,
                                                    std::optional<std::optional<std::string>> newPosNo) const {
    ConfigStoreInfoState next = *this;
    if (devices) next.selectedDevices = std::move(*devices);
    if (newStore) next.store = std::move(*newStore);
    if (newPosNo) next.posNo = std::move(*newPosNo);
    return next;
}

ConfigStoreInfoState ConfigStoreInfoState::as(Variant next) const {
    ConfigStoreInfoState state = *this;
    state.variant = next;
    return state;
}

std::string ConfigStoreInfoState::describe() const {
    return std::string("ConfigStoreInfoState.") + nameOf(variant) + "(selectedDevices: " + selectedDevices.describe() +
           ", store: " + (store ? store->toString() : std::string("null")) + ", posNo: " + posNo.value_or("null") + ")";
}

// A field added to the state must be added here too, or two states that differ only in it compare
// equal.
bool ConfigStoreInfoState::operator==(const ConfigStoreInfoState& other) const {
    const auto sameStore = [](const std::optional<StoreDto>& a, const std::optional<StoreDto>& b) {
        // Once both sides agree on having a value, an empty a means that both are empty; only then
        // may the dereference be skipped.
        return a.has_value() == b.has_value() && (!a || toJson(*a) == toJson(*b));
    };
    return variant == other.variant && selectedDevices == other.selectedDevices && sameStore(store, other.store) &&
           posNo == other.posNo && saved == other.saved && outcome == other.outcome &&
           configuredBefore == other.configuredBefore;
}

ConfigStoreInfoCubit::ConfigStoreInfoCubit(Services services, BackgroundCalls calls)
    : StateHolder(ConfigStoreInfoState{}), services_(std::move(services)), calls_(std::move(calls)) {
    // The save uses this pointer without a check, so it must never stay null.
    if (!services_.unsettled) services_.unsettled = std::make_shared<UnsettledWrites>();
}

// The number is left as it was: it is still the one read for the earlier store until getNextPosNo
// has been called and answered.
void ConfigStoreInfoCubit::selectStore(const StoreDto& store) { emit(state().copyWith(std::nullopt, store)); }

void ConfigStoreInfoCubit::readConfiguredBefore() {
    operations_.enqueue(
        "readConfiguredBefore",
        [this](const OperationQueue::Handle& op) {
            // The call captures the service and not this, so the background work never touches the
            // holder; only the finish handler does.
            calls_.run([registers = services_.registers] { return registers->isConfigured(); },
                       op.finish([this](bool configured) {
                           ConfigStoreInfoState read = state();
                           read.configuredBefore = configured;
                           emit(std::move(read));
                       }),
                       op.failure());
        },
        // Without it the page offers no way back: a register without a setup has no page to go back to.
        [](std::exception_ptr error) { debugLog()->error("readConfiguredBefore: {}", describeFailure(error)); });
}

void ConfigStoreInfoCubit::getNextPosNo() {
    operations_.enqueue(
        "getNextPosNo",
        [this](const OperationQueue::Handle& op) {
            if (!state().store) {
                // No call is started here, so no finish or failure will end the operation; it has
                // to report its own end.
                op.done();
                return;
            }
            // The id travels with the request so that the answer can be matched: a number asked
            // for store 5 is dropped if store 7 is chosen when it arrives.
            const StoreDto store = *state().store;
            calls_.run(
                [registers = services_.registers, storeId = store.id()] { return registers->nextPosNo(storeId); },
                op.finish([this, storeId = store.id()](const std::string& number) {
                    debugLog()->info("getNextPosNo: {}", number);
                    // Another store chosen meanwhile asks for its own number.
                    if (!state().store || state().store->id() != storeId) return;
                    emit(state().copyWith(std::nullopt, std::nullopt, number));
                }),
                op.failure());
        },
        [](std::exception_ptr error) { debugLog()->error("getNextPosNo: {}", describeFailure(error)); });
}

void ConfigStoreInfoCubit::selectDevice(const PeripheralDto& device) {
    emit(state().copyWith(state().selectedDevices.with(device)));
}

void ConfigStoreInfoCubit::unSelectDevice(const PeripheralDto& device) {
    emit(state().copyWith(state().selectedDevices.without(device)));
}

void ConfigStoreInfoCubit::reloadUsbDevices() {
    const ConfigStoreInfoState emptied = state().copyWith(DeviceSelection{});
    // Two states in a row: the first is the signal to reload, the second returns to rest. If
    // nothing was ticked before, the emptied selection alone would make no difference to be
    // noticed.
    emit(emptied.as(ConfigStoreInfoState::Variant::reloadUsbDevices));
    emit(emptied.as(ConfigStoreInfoState::Variant::initial));
}

void ConfigStoreInfoCubit::saveSelectedDevicesAndStore() {
    // The flag is the guard, not the variant: reloadUsbDevices can set the variant back to initial
    // while a save is still running.
    if (saving_) {
        debugLog()->info("saveSelectedDevicesAndStore: a save runs, the press is ignored");
        return;
    }
    // Taken at the press, before anything is read: a second press finds it.
    saving_ = true;
    ConfigStoreInfoState loading = state().as(ConfigStoreInfoState::Variant::loading);
    loading.outcome = loading.outcome.cleared();
    emit(std::move(loading));
    operations_.enqueue(
        "saveSelectedDevicesAndStore",
        [this](const OperationQueue::Handle& op) {
            // Read when the operation starts, not at the press, so a number that arrived in
            // between is part of the save.
            const ConfigStoreInfoState current = state();
            // A save without a store has to end in saveFailed, which frees saving_. A plain return
            // would leave it set, and every later press would be ignored.
            if (!current.store) throw StateError("no store chosen");
            calls_.run(
                [setup = services_.setup, unsettled = services_.unsettled, storeId = current.store->id(),
                 posNo = current.posNo, devices = current.selectedDevices.devices()] {
                    // Its content is its key: a later save replaces the kept one.
                    const Json content{{"store_id", storeId}, {"links", RegisterSetupService::linkKeysOf(devices)}};
                    // The content names the store and the devices but not the number: saves of
                    // store 5 with the same devices, once as "3" and once as "4", have equal
                    // content.
                    return unsettled->sendKept({kSetupSave, kSetupSave, content},
                                               [&] { return setup->saveSetup(storeId, posNo, devices); });
                },
                op.finish([this](const PosDto& row) {
                    // Freed before the state is emitted, so a listener that reacts to the new
                    // state can already save again.
                    saving_ = false;
                    debugLog()->info("register set up as {} in store {}", row.nameRM.value_or(""),
                                     row.storeIdRM.value_or(-1));
                    // The number shown becomes the one in the stored row, whatever the page held;
                    // a row without a name gives an empty text, not a cleared number.
                    ConfigStoreInfoState done = state()
                                                    .copyWith(std::nullopt, std::nullopt, row.nameRM.value_or(""))
                                                    .as(ConfigStoreInfoState::Variant::initial);
                    done.saved = true;
                    emit(std::move(done));
                }),
                op.failure());
        },
        [this](std::exception_ptr error) { saveFailed(error); });
}

void ConfigStoreInfoCubit::saveFailed(const std::exception_ptr& error) {
    debugLog()->error("saveSelectedDevicesAndStore: {}", describeFailure(error));
    saving_ = false;
    ConfigStoreInfoState failed = state().as(ConfigStoreInfoState::Variant::initial);
    // The general message stands unless one of the two known failures below replaces it.
    std::string message = S::current().err_com_007();
    if (isFailureOf<PosNumberTakenError>(error)) {
        message = S::current().err_pos_no_taken();
    } else if (isFailureOf<WriteOutcomeUnknownException>(error)) {
        // Saving again is safe: the same setup stores nothing twice.
        message = S::current().err_com_outcome_unknown();
    }
    // Built from the previous outcome, so a second failure with the same message still counts as a
    // new one.
    failed.outcome = failed.outcome.next(std::move(message));
    emit(std::move(failed));
    // Queued after the failed state is out: the message shows at once beside the taken number, and
    // the free number replaces it when it arrives. That later state is a copy, so the message
    // stays.
    if (isFailureOf<PosNumberTakenError>(error)) getNextPosNo();
}

}  // namespace pos
