/*
 * Starts the program and passes on how it ended: the failure's text, or no text once the screens
 * are registered and the control sources installed.
 */
#include "presentation/startup/program_startup.h"

#include "presentation/startup/screen_registrations.h"
#include "utils/qt_dispatcher.h"

namespace pos {

void ProgramStartup::run(Done done) {
    // The callback uses this object's members, so the object must outlive the start.
    program_.start(std::make_shared<QtDispatcher>(context_),
                   [this, done = std::move(done)](std::optional<StartupFailure> failure) {
                       if (failure) {
                           done(std::string(failure->what()));
                           return;
                       }
                       ServiceRegistry& registry = program_.registry();
                       ScreenRegistrations::initialize(registry);
                       ScreenRegistrations::installControlSources(registry, settings_, program_.environment());
                       done(std::nullopt);
                   });
}

}  // namespace pos
