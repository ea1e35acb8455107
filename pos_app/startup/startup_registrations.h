#pragma once

#include "application/auth/auth_cubit.h"
#include "application/kept_write_look_ups.h"
#include "platform/service_registry.h"

namespace pos {

// Everything start-up registers below the screens, each a lazily created
// single instance: nothing is made before its first lookup.
struct StartupRegistrations {
    // The repositories and fakes: the program's own list before and after
    // the data layer's registration of its own, which runs in between.
    // `HttpClient` (the vault client) must be registered before the vault
    // repository is first looked up.
    static void repositories(ServiceRegistry& registry);

    // The platform pieces the services take, unless the caller registered
    // its own: the machine's print server (CUPS), USB HID enumerator
    // (hidapi) and the thread sleeper. The connectivity monitor is the
    // caller's to register: it hands its events to the UI thread.
    static void platform(ServiceRegistry& registry);

    // The services and the app-wide state holders, after the tables exist.
    // The state holders take the registered StoreWorker and Dispatcher (the
    // UI loop's), which the caller registers.
    static void services(ServiceRegistry& registry);

    // The login holder's services, for the app-wide holder and for the login
    // forms' own, each piece required; and the look-ups that settle the
    // register's kept writes, for the holders that end a session or a day.
    static AuthCubit::Services authServices(ServiceRegistry& registry);
    static KeptWriteLookUps keptWriteLookUps(ServiceRegistry& registry);
};

}  // namespace pos
