#include "startup/program.h"

#include <exception>
#include <initializer_list>
#include <stdexcept>

#include "domain/core/failure_kind.h"
#include "generated/s.h"
#include "infrastructure/config/flavor.h"
#include "startup/startup_sequence.h"

namespace pos {

Program::Program(StartupSettings::Lookup lookup) : lookup_(std::move(lookup)) {
    registry_.registerInstance(store_);
    registry_.registerInstance(network_);
    registry_.registerInstance(print_);
}

Program::~Program() {
    // Queued work is dropped, and the running jobs end side by side, so exit
    // waits for the longest of them only, never for a queue of statements.
    const std::initializer_list<SerialWorker*> workers = {store_.get(), network_.get(), print_.get()};
    for (auto* worker : workers) worker->stop();
    for (auto* worker : workers) worker->shutdown();
    registry_.reset();
}

void Program::start(std::shared_ptr<Dispatcher> dispatcher, const Done& done) {
    if (started_) throw std::logic_error("start-up runs once");
    started_ = true;
    store_->submit([this] { StartupSequence(registry_, lookup_).initializeDependencies(); }, std::move(dispatcher),
                   [done] { done(std::nullopt); },
                   [done](std::exception_ptr error) {
                       if (!onFailureOf<StartupFailure>(error, [&](const StartupFailure& failure) { done(failure); }))
                           done(StartupFailure(StartupFailure::Kind::other, S::current().startup_failed_unexpected()));
                   });
}

std::string Program::environment() { return registry_.get<Flavor>().env; }

}  // namespace pos
