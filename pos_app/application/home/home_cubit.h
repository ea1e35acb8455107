#pragma once

#include "application/home/home_state.h"
#include "platform/state_holder.h"

namespace pos {

// The small holder of the menu and home screens: each screen makes its own.
// It reads nothing, so it has its content at once; a reload passes through
// loading so the screen's app bar is built anew.
class HomeCubit : public StateHolder<HomeState> {
public:
    // Starts loading and fetches at once: the first screen built sees data.
    HomeCubit();

    void fetchDefaultData();
    void reloadUser();
};

}  // namespace pos
