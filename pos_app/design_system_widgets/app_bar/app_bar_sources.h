#pragma once

#include <memory>

#include "application/register/store_name_cubit.h"
#include "platform/clock.h"
#include "platform/store_worker.h"

namespace pos {

// What the app bar's clock and store line read, handed down from the page's
// scope: the register's clock, and what the bar's own holder reads the
// store's name with, on the store worker.
struct AppBarSources {
    std::shared_ptr<const Clock> clock;
    StoreNameCubit::Services storeName;
    std::shared_ptr<StoreWorker> worker;
};

}  // namespace pos
