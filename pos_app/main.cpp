#include <QApplication>
#include <QMainWindow>
#include <cstdlib>
#include <optional>

#include "domain/core/domain_log.h"
#include "generated/app_localization_delegate.h"
#include "infrastructure/config/setting_value.h"
#include "platform/debug_log.h"
#include "presentation/pages/app/window_frame.h"
#include "shell/program_shell.h"
#include "startup/program.h"
#include "startup/program_settings.h"

namespace {

const char* environment(const char* name) { return std::getenv(name); }

}  // namespace

int main(int argc, char* argv[]) {
    // Made once start-up is on its way; destroyed last, after the program's
    // services and the window.
    std::optional<QApplication> application;
    pos::setDomainLogSink([](std::string_view line) { pos::debugLog()->debug("{}", line); });
    // The Japanese texts, whatever the machine is set to.
    pos::AppLocalizationDelegate().load(pos::Locale{"ja", std::nullopt, std::nullopt});
    // A value it does not understand ends start-up, which says so; until then the defaults serve.
    pos::ProgramSettings settings;
    try {
        settings = pos::ProgramSettings::fromEnvironment(environment);
    } catch (const pos::SettingError&) {}
    pos::Program program(environment);
    // The UI loop is registered and start-up begun before the window system
    // is up, unless the desktop launched the program.
    pos::ProgramShell shell(program, settings, environment);

    QApplication& app = application.emplace(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(pos::WindowFrame::title));
    shell.attach(app);

    // The window appears once the splash page has its first frame.
    QMainWindow window;
    window.setCentralWidget(shell.makeAppWidget(window));
    pos::WindowFrame::presentAfterFirstFrame(window);
    pos::debugLog()->info("start-up: window shown");

    return shell.exec();
}
