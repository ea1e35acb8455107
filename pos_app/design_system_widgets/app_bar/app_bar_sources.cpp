/*
 * Supplies one shared set of app bar sources and turns a blocking read of the store's name into an
 * asynchronous loader.
 */
#include "design_system_widgets/app_bar/app_bar_sources.h"

#include <exception>

#include "domain/repositories/local_store_info_repository.h"
#include "platform/debug_log.h"
#include "platform/store_worker.h"
#include "utils/qt_dispatcher.h"

namespace pos {

// Created on the first call; callers get a reference to the same object, so a change made by one
// is seen by the others.
AppBarSources& AppBarSources::app() {
    static AppBarSources sources;
    return sources;
}

AppBarSources::StoreNameLoader AppBarSources::fromReader(std::shared_ptr<StoreWorker> worker,
                                                         std::function<std::string()> read) {
    return [worker = std::move(worker), read = std::move(read)](QObject* context, const NameCallback& done) {
        // Each run copies the reader into its job, so the loader can be called again.
        worker->submit([read] { return read(); }, std::make_shared<QtDispatcher>(context),
                       [done](std::string name) { done(std::move(name)); },
                       [](std::exception_ptr error) {
                           // A failed read is only logged; `done` is not called.
                           debugLog()->warn("current store not read for the app bar: {}", describeFailure(error));
                       });
    };
}

}  // namespace pos
