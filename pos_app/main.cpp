#include <QApplication>
#include <QMainWindow>
#include <cstdlib>
#include <memory>

#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "domain/core/domain_log.h"
#include "generated/s.h"
#include "ime_mode_switch/load_ime_mode_switch_plugin.h"
#include "ime_mode_switch/method_channel_ime_mode_switch.h"
#include "platform/debug_log.h"
#include "platform/linux_connectivity_monitor.h"
#include "presentation/pages/app/app_screens.h"
#include "presentation/pages/app/app_widget.h"
#include "presentation/pages/app/window_frame.h"
#include "presentation/startup/program_startup.h"
#include "presentation/startup/startup_failure_dialog.h"
#include "presentation/startup/update_schedule.h"
#include "startup/program.h"
#include "startup/program_settings.h"
#include "startup/program_version.h"
#include "utils/qt_dispatcher.h"
#include "utils/theme/app_appearance.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/font_warm_up.h"

namespace {

const char* environment(const char* name) { return std::getenv(name); }

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(pos::WindowFrame::title));
    pos::setDomainLogSink([](std::string_view line) { pos::debugLog()->debug("{}", line); });
    // The fonts are read beside the rest of start-up; the substitutes they
    // resolve through are in place before that read begins.
    pos::AppTheme::installFonts();
    const pos::FontWarmUp fonts(pos::AppAppearance::getFontStyle().font());
    // One light theme and the Japanese texts, whatever the machine is set to.
    pos::AppTheme::apply(app);
    pos::S::load(pos::Locale{"ja", std::nullopt, std::nullopt});

    const auto settings = pos::ProgramSettings::fromEnvironment(environment);
    pos::Program program(environment);

    program.registry().registerInstance<pos::Dispatcher>(std::make_shared<pos::QtDispatcher>(&app));
    program.registry().registerLazySingleton<pos::ConnectivityMonitor>([&app](pos::ServiceRegistry&) {
        return std::make_shared<pos::LinuxConnectivityMonitor>(std::make_shared<pos::QtDispatcher>(&app));
    });

    // The vault and the database are read on the store worker while the
    // rest is set up below; the UI thread never waits for them.
    const auto startup = std::make_shared<pos::ProgramStartup>(program, settings, &app);
    startup->begin();

    // On the network worker, so an unreachable vault or database never keeps
    // the update check from running.
    pos::UpdateSchedule updates(
        std::make_shared<pos::UpdateChecker>(settings.updateFeedUrl, pos::ProgramVersion::kCurrent,
                                             pos::UpdateChecker::overHttp()),
        program.networkWorker(), &app);
    updates.start();

    // The input-method plug-in answers on the UI loop; without it the program runs on unswitched.
    auto messenger = std::make_shared<pos::HostMessenger>(std::make_shared<pos::QtDispatcher>(&app));
    pos::ImeModeSwitchPlatform::setInstance(std::make_shared<pos::MethodChannelImeModeSwitch>(messenger));
    const auto imePlugin = pos::loadImeModeSwitchPlugin(
        pos::imeModeSwitchPluginPath(QCoreApplication::applicationDirPath().toStdString()), messenger);

    // The application screen shows the splash page until start-up has ended;
    // the window appears once that page has its first frame.
    QMainWindow window;
    pos::AppWidget::Params params;
    params.startup = startup;
    params.makeScope = [&program] { return pos::AppScope::fromRegistry(program.registry()); };
    params.makeScreens = [](const pos::AppScope& scope) {
        return pos::withShellPages(pos::ShellScreens::placeholders(), scope);
    };
    params.startupFailed = [&window](const std::string& failure) {
        // No half-built window stays: the message alone, then the program ends.
        window.hide();
        pos::openStartupFailure(pos::StartupFailure(pos::StartupFailure::Kind::other, failure),
                                [] { QCoreApplication::exit(1); });
    };
    auto* appWidget = new pos::AppWidget(std::move(params));
    QObject::connect(appWidget, &pos::AppWidget::started, [] { pos::debugLog()->info("register window ready"); });
    window.setCentralWidget(appWidget);
    pos::WindowFrame::presentAfterFirstFrame(window);
    pos::debugLog()->info("start-up: window shown");

    const int status = QApplication::exec();
    pos::AppBarSources::app() = {};
    return status;
}
