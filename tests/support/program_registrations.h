#pragma once

#include <memory>
#include <optional>

#include <QApplication>

#include "application/auth/auth_service.h"
#include "application/register/local_service.h"
#include "application/unsettled_writes.h"
#include "domain/dtos/authentication_dto.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "platform/connectivity_monitor.h"
#include "platform/dispatcher.h"
#include "platform/network_worker.h"
#include "platform/preferences_store.h"
#include "platform/print_worker.h"
#include "platform/service_registry.h"
#include "platform/store_worker.h"
#include "shell/screen_registrations.h"
#include "startup/startup_registrations.h"
#include "support/fake_coupon_server.h"
#include "support/registry_access.h"
#include "support/temp_folder.h"
#include "utils/qt_dispatcher.h"

namespace pos::test {

// The program's own registrations over a test's registry, as start-up runs
// them once the database is open: the repositories, the platform pieces, the
// services and app-wide holders, and the screens' registrations. Whatever the
// test registered first is kept in place of what these would make: its
// database, clock and machine, and its fakes. What start-up's earlier steps
// register (the preferences store and the services over it, the login
// tokens, the UI loop, the workers, the machine's links) stands in here
// unless the test registered its own; the store server's client is the
// test's to register (FakeCouponServer::registerClient).
inline void registerAsTheProgram(ServiceRegistry& registry) {
    RegistryAccess::registerKeeping(registry, [](ServiceRegistry& r) {
        // Kept with the registration, so the preferences outlive every reader.
        auto folder = std::make_shared<TempFolder>();
        r.registerLazySingleton<PreferencesStore>(
            [folder](ServiceRegistry&) { return std::make_shared<PreferencesStore>(folder->path()); });
        r.registerLazySingleton<LocalService>(
            [](ServiceRegistry& s) { return std::make_shared<LocalService>(s.getShared<PreferencesStore>()); });
        r.registerLazySingleton<UnsettledWrites>(
            [](ServiceRegistry& s) { return std::make_shared<UnsettledWrites>(s.getShared<PreferencesStore>()); });
        r.registerLazySingleton<Oauth2Manager<AuthenticationDto>>([](ServiceRegistry& s) {
            return std::make_shared<Oauth2Manager<AuthenticationDto>>(
                std::nullopt, [local = s.getShared<LocalService>()](const std::optional<AuthenticationDto>& login) {
                    local->saveAuth(login);
                });
        });
        r.registerLazySingleton<AuthService::LoginTokens>(
            [](ServiceRegistry& s) { return s.getShared<Oauth2Manager<AuthenticationDto>>(); });
        r.registerLazySingleton<Dispatcher>([](ServiceRegistry&) { return std::make_shared<QtDispatcher>(qApp); });
        r.registerLazySingleton<StoreWorker>([](ServiceRegistry&) { return std::make_shared<StoreWorker>(); });
        r.registerLazySingleton<NetworkWorker>([](ServiceRegistry&) { return std::make_shared<NetworkWorker>(); });
        r.registerLazySingleton<PrintWorker>([](ServiceRegistry&) { return std::make_shared<PrintWorker>(); });
        r.registerLazySingleton<ConnectivityMonitor>(
            [](ServiceRegistry&) { return std::make_shared<SettableConnectivity>(); });

        StartupRegistrations::repositories(r);
        StartupRegistrations::platform(r);
        StartupRegistrations::services(r);
        ScreenRegistrations::initialize(r);
    });
}

}  // namespace pos::test
