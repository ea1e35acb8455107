/*
 * Runs start-up once and keeps its outcome, whether it ends before or after the page asks. begin
 * starts the program; ended builds the scopes and stores the outcome. run answers at once from a
 * stored outcome, or leaves its callback for ended.
 */
#include "shell/program_startup.h"

#include "shell/feature_scopes.h"
#include "shell/screen_registrations.h"

namespace pos {

void ProgramStartup::begin() {
    if (begun_) return;
    begun_ = true;
    program_.start(uiLoop_, [this](const std::optional<StartupFailure>& failure) { ended(failure); });
}

void ProgramStartup::run(Done done) {
    begin();
    if (outcome_) {
        done(*outcome_);
        return;
    }
    done_ = std::move(done);
}

void ProgramStartup::ended(const std::optional<StartupFailure>& failure) {
    if (failure) {
        outcome_ = std::string(failure->what());
    } else {
        ServiceRegistry& registry = program_.registry();
        ScreenRegistrations::initialize(registry);
        ScreenRegistrations::installControlSources(settings_, program_.environment());
        try {
            scopes_ = featureScopes(registry);
            // Success is a stored outcome without text. Assigning std::nullopt would clear the
            // outcome itself, and run would go on waiting.
            outcome_ = std::optional<std::string>();
        } catch (const StartupFailure& missing) {
            outcome_ = std::string(missing.what());
        }
    }
    if (done_) {
        // Taken out before the call, so the callback finds done_ already cleared.
        const Done done = std::move(done_);
        done_ = nullptr;
        done(*outcome_);
    }
}

}  // namespace pos
