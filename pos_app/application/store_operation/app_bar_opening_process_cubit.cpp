/*
 * Fills the three app bar texts with one queued read, which the constructor starts. The background
 * call takes the register row first, because its store and user ids select the other two reads,
 * and hands both results back as one value. The finishing step copies them into the state and
 * emits once. A failed read goes to the error handler, which only logs, so the texts stay as they
 * were.
 */
#include "application/store_operation/app_bar_opening_process_cubit.h"

#include <optional>
#include <string>

#include "platform/debug_log.h"

namespace pos {

std::string AppBarOpeningProcessState::describe() const {
    return "AppBarOpeningProcessState(storeCode: " + storeCode + ", storeName: " + storeName +
           ", nameUser: " + nameUser + ")";
}

AppBarOpeningProcessCubit::AppBarOpeningProcessCubit(Services services, BackgroundCalls calls)
    : StateHolder(AppBarOpeningProcessState{}), services_(std::move(services)), calls_(std::move(calls)) {
    getStoreAndUser();
}

void AppBarOpeningProcessCubit::getStoreAndUser() {
    debugLog()->debug("app bar: reading the store and the user");
    struct Read {
        StoreDto store;
        std::optional<UserDto> user;
    };
    operations_.enqueue(
        "getStoreAndUser",
        [this](const OperationQueue::Handle& op) {
            // The services are copied into the call, so the background work holds its own shared
            // pointers and touches nothing of this holder.
            calls_.run(
                [s = services_] {
                    const PosDto row = s.registers->requireCurrent();
                    // An id missing from the row is looked up as -1.
                    Read read{s.stores->getCurrentById(row.storeIdRM.value_or(-1)),
                              s.users->getById(row.userIdRM.value_or(-1))};
                    debugLog()->debug("user: {}",
                                      read.user && read.user->idRM ? std::to_string(*read.user->idRM) : "null");
                    return read;
                },
                op.finish([this](const Read& read) {
                    AppBarOpeningProcessState next = state();
                    next.storeCode = read.store.storeCodeRM.value_or("");
                    next.storeName = read.store.nameRM.value_or("");
                    // Without a user the earlier name stays; a user without a name empties it.
                    if (read.user) next.nameUser = read.user->nameRM.value_or("");
                    emit(std::move(next));
                }),
                op.failure());
        },
        [](std::exception_ptr error) { debugLog()->warn("getStoreAndUser: {}", describeFailure(error)); });
}

}  // namespace pos
