#pragma once

#include <memory>

#include "application/auth/auth_navigation_cubit.h"
#include "application/background_calls.h"
#include "application/printing/peripheral_service.h"
#include "application/register/find_store_service.h"
#include "application/register/register_setup_service.h"
#include "application/store_operation/app_bar_opening_process_cubit.h"
#include "application/unsettled_writes.h"
#include "platform/clock.h"
#include "platform/serial_worker.h"
#include "platform/store_worker.h"

class QObject;

namespace pos {

// What the register's setup and the peripheral settings are given: their
// saves, the store list and the device check.
struct SettingsScope {
    std::shared_ptr<AuthNavigationCubit> navigation;
    std::shared_ptr<StoreWorker> worker;  // every database step runs there
    std::shared_ptr<const Clock> clock;   // the app bar's time
    AppBarOpeningProcessCubit::Services appBarServices;
    std::shared_ptr<RegisterSetupService> setup;
    // The register's writes of unknown outcome, the saves' among them.
    std::shared_ptr<UnsettledWrites> unsettled;
    std::shared_ptr<FindStoreService> stores;
    // Detection test-prints and waits, so it runs on the print worker.
    std::shared_ptr<PeripheralService> peripherals;
    std::shared_ptr<SerialWorker> deviceWorker;

    // Database steps whose results come back to `context` on the UI thread,
    // and are dropped once it is gone.
    BackgroundCalls callsFor(QObject* context) const;
    // The same for device detection, on the device worker.
    BackgroundCalls deviceCallsFor(QObject* context) const;
};

}  // namespace pos
