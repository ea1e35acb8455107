#pragma once

#include <QPointer>

#include "presentation/pages/app/app_startup.h"
#include "startup/program.h"
#include "startup/program_settings.h"

class QObject;

namespace pos {

// The program's start-up sequence as the splash page runs it: the sequence
// on the store worker, then what the screens need registered and installed.
class ProgramStartup : public AppStartup {
public:
    // Answers through `context`'s thread, the UI loop.
    ProgramStartup(Program& program, ProgramSettings settings, QObject* context)
        : program_(program), settings_(std::move(settings)), context_(context) {}

    void run(Done done) override;

private:
    Program& program_;
    ProgramSettings settings_;
    QPointer<QObject> context_;
};

}  // namespace pos
