#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "infrastructure/config/startup_settings.h"
#include "platform/dispatcher.h"
#include "platform/network_worker.h"
#include "platform/print_worker.h"
#include "platform/service_registry.h"
#include "platform/store_worker.h"
#include "startup/startup_failure.h"

namespace pos {

// The process's service registry and its workers, from start-up to exit.
// The workers are registered too, each by its role's type: the store worker
// runs every database statement, the network worker the calls to the vault
// and the store server, the print worker the receipts' pictures, PDFs and
// print jobs.
//
// On destruction it first stops every worker, dropping the jobs that have not
// started and letting the running ones end while every service still exists,
// and only then drops the services, newest first.
class Program {
public:
    explicit Program(StartupSettings::Lookup lookup);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ServiceRegistry& registry() { return registry_; }
    std::shared_ptr<StoreWorker> storeWorker() const { return store_; }
    std::shared_ptr<NetworkWorker> networkWorker() const { return network_; }
    std::shared_ptr<PrintWorker> printWorker() const { return print_; }

    // What a screen waiting for start-up is told: nothing once every service
    // is registered, else why start-up ended.
    using Done = std::function<void(std::optional<StartupFailure> failure)>;

    // Runs the start-up sequence on the store worker, once, and hands its
    // end to `done` through `dispatcher`. The UI thread never waits for it.
    void start(std::shared_ptr<Dispatcher> dispatcher, const Done& done);

    // The active environment's name ("prod", "staging", "dev", ...), once
    // start-up has read the configuration; before that it throws
    // ServiceNotRegisteredError.
    std::string environment();

private:
    ServiceRegistry registry_;
    StartupSettings::Lookup lookup_;
    std::shared_ptr<StoreWorker> store_ = std::make_shared<StoreWorker>();
    std::shared_ptr<NetworkWorker> network_ = std::make_shared<NetworkWorker>();
    std::shared_ptr<PrintWorker> print_ = std::make_shared<PrintWorker>();
    bool started_ = false;
};

}  // namespace pos
