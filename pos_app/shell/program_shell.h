#pragma once

#include <QApplication>
#include <QMainWindow>
#include <memory>
#include <optional>

#include "infrastructure/config/startup_settings.h"
#include "platform/held_dispatcher.h"
#include "platform/plugin_host/host_messenger.h"
#include "platform/plugin_host/plugin_library.h"
#include "presentation/pages/app/app_widget.h"
#include "shell/program_startup.h"
#include "shell/update_schedule.h"
#include "startup/program.h"
#include "startup/program_settings.h"
#include "utils/theme/font_warm_up.h"

namespace pos {

// The program wired around its start-up, each part in the order it must come
// up. Made before the application object: it registers the UI loop and what
// reads it, and begins start-up. attach() then brings up what needs the
// application object, and exec() runs the UI loop to its end.
class ProgramShell {
public:
    // `environment` is the process's: a desktop launch holds start-up back until attach().
    ProgramShell(Program& program, ProgramSettings settings, const StartupSettings::Lookup& environment);
    ~ProgramShell();
    ProgramShell(const ProgramShell&) = delete;
    ProgramShell& operator=(const ProgramShell&) = delete;

    // Once, as soon as `app` is made.
    void attach(QApplication& app);

    // The application screen of `window`.
    AppWidget* makeAppWidget(QMainWindow& window);

    // Runs the UI loop; its exit status.
    int exec();

private:
    Program& program_;
    ProgramSettings settings_;
    std::shared_ptr<HeldDispatcher> uiLoop_;
    std::shared_ptr<ProgramStartup> startup_;
    bool launchedByDesktop_ = false;
    std::optional<FontWarmUp> fonts_;
    std::unique_ptr<UpdateSchedule> updates_;
    std::shared_ptr<HostMessenger> messenger_;
    std::unique_ptr<PluginLibrary> imePlugin_;
};

}  // namespace pos
