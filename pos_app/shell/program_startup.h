#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/dispatcher.h"
#include "presentation/pages/app/app_startup.h"
#include "presentation/pages/app/feature_scopes.h"
#include "startup/program.h"
#include "startup/program_settings.h"

namespace pos {

// The program's start-up sequence as the splash page runs it: the sequence
// on the store worker, then what the screens need registered and installed,
// then every feature's scope. A piece a scope needs that nothing registered
// ends start-up as a failed step of the sequence does.
class ProgramStartup : public AppStartup {
public:
    // Answers through `uiLoop`, which may hold the answer until the UI loop exists.
    ProgramStartup(Program& program, ProgramSettings settings, std::shared_ptr<Dispatcher> uiLoop)
        : program_(program), settings_(std::move(settings)), uiLoop_(std::move(uiLoop)) {}

    // Starts the sequence at once, so that the vault and the database are
    // read while the window system and the window come up; run() then waits for its end without
    // starting it again. Once only.
    void begin();
    // Begins, unless begin() already has, and answers once the sequence has ended.
    void run(Done done) override;

    // Every feature's scope, once start-up has ended without a failure.
    const std::optional<FeatureScopes>& scopes() const { return scopes_; }

private:
    void ended(const std::optional<StartupFailure>& failure);

    Program& program_;
    ProgramSettings settings_;
    std::shared_ptr<Dispatcher> uiLoop_;
    bool begun_ = false;
    // Set once the sequence has ended: none, or what ended start-up.
    std::optional<std::optional<std::string>> outcome_;
    std::optional<FeatureScopes> scopes_;
    Done done_;
};

}  // namespace pos
