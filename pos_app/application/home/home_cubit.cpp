#include "application/home/home_cubit.h"

#include <exception>

#include "platform/debug_log.h"

namespace pos {

HomeCubit::HomeCubit() : StateHolder(HomeState::loading()) { fetchDefaultData(); }

void HomeCubit::fetchDefaultData() {
    debugLog()->debug("home: the menu's data is shown");
    try {
        emit(HomeState::data());
    } catch (const std::exception& e) {
        // A listener failed on the new state: the screen shows the error instead.
        debugLog()->error("exception: {}", e.what());
        emit(HomeState::error("error"));
    }
}

void HomeCubit::reloadUser() {
    debugLog()->debug("home: the user changed; the menu is built again");
    emit(HomeState::loading());
    fetchDefaultData();
}

}  // namespace pos
