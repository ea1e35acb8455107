#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"

class QObject;

namespace pos {

class StoreWorker;

// What the app bar's clock and store line read: the time, and the current
// store's name, fetched off the UI thread. Start-up installs the real sources.
struct AppBarSources {
    using NameCallback = std::function<void(std::string name)>;
    // Fetches the name and hands it to `done` on the UI thread while `context` lives.
    using StoreNameLoader = std::function<void(QObject* context, NameCallback done)>;

    std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
    StoreNameLoader storeName;  // none: the name stays empty

    // The sources of every app bar built without its own.
    static AppBarSources& app();

    // The name that `read` gives, read on `worker`; a failure is logged and
    // leaves the name empty.
    static StoreNameLoader fromReader(std::shared_ptr<StoreWorker> worker, std::function<std::string()> read);
};

}  // namespace pos
