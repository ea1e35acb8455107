#include "application/home/home_cubit.h"

#include <exception>

#include "platform/debug_log.h"

namespace pos {

HomeCubit::HomeCubit() : StateHolder(HomeState::loading()) { fetchDefaultData(); }

void HomeCubit::fetchDefaultData() {
    debugLog()->debug("---- fetchDefaultData ----");
    try {
        emit(HomeState::data());
    } catch (const std::exception& e) {
        // A listener failed on the new state: the screen shows the error instead.
        debugLog()->error("exception: {}", e.what());
        emit(HomeState::error("error"));
    }
}

void HomeCubit::reloadUser() {
    debugLog()->debug("---- reloadUser ----");
    emit(HomeState::loading());
    fetchDefaultData();
}

}  // namespace pos
