#include <QApplication>
#include <QMainWindow>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>

#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "domain/core/domain_log.h"
#include "generated/s.h"
#include "ime_mode_switch/load_ime_mode_switch_plugin.h"
#include "ime_mode_switch/method_channel_ime_mode_switch.h"
#include "infrastructure/config/setting_value.h"
#include "platform/debug_log.h"
#include "platform/held_dispatcher.h"
#include "platform/linux_connectivity_monitor.h"
#include "presentation/pages/app/app_screens.h"
#include "presentation/pages/app/app_widget.h"
#include "presentation/pages/app/window_frame.h"
#include "shell/feature_scopes.h"
#include "shell/program_startup.h"
#include "shell/startup_failure_dialog.h"
#include "shell/update_schedule.h"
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
    // Made once start-up is on its way; destroyed last, after the program's
    // services and the window.
    std::optional<QApplication> application;
    pos::setDomainLogSink([](std::string_view line) { pos::debugLog()->debug("{}", line); });
    // The Japanese texts, whatever the machine is set to.
    pos::S::load(pos::Locale{"ja", std::nullopt, std::nullopt});
    // A value it does not understand ends start-up, which says so; until then the defaults serve.
    pos::ProgramSettings settings;
    try {
        settings = pos::ProgramSettings::fromEnvironment(environment);
    } catch (const pos::SettingError&) {}
    pos::Program program(environment);

    // What is handed to the UI loop waits here until the loop exists, so
    // that start-up need not wait for the window system.
    const auto uiLoop = std::make_shared<pos::HeldDispatcher>();
    program.registry().registerInstance<pos::Dispatcher>(uiLoop);
    program.registry().registerLazySingleton<pos::ConnectivityMonitor>([](pos::ServiceRegistry& registry) {
        return std::make_shared<pos::LinuxConnectivityMonitor>(registry.getShared<pos::Dispatcher>());
    });

    // The vault and the database are read on the store worker while the
    // window system and the window come up; the UI thread never waits for
    // them. The locale Qt would set is set first, so the worker never sees
    // it change. Only a desktop launch's DESKTOP_STARTUP_ID holds the worker
    // back: Qt takes it out of the environment as it connects to the
    // display, and no other thread may read the environment meanwhile.
    std::setlocale(LC_ALL, "");
    const auto startup = std::make_shared<pos::ProgramStartup>(program, settings, uiLoop);
    const bool launchedByDesktop = environment("DESKTOP_STARTUP_ID") != nullptr;
    if (!launchedByDesktop) startup->begin();

    QApplication& app = application.emplace(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(pos::WindowFrame::title));
    uiLoop->release(std::make_shared<pos::QtDispatcher>(&app));
    if (launchedByDesktop) startup->begin();
    // The fonts are read beside the rest of start-up; the substitutes they
    // resolve through are in place before that read begins.
    pos::AppTheme::installFonts();
    const pos::FontWarmUp fonts(pos::AppAppearance::getFontStyle().font());
    // One light theme, whatever the machine is set to.
    pos::AppTheme::apply(app);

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
    params.makeScope = [&program] { return pos::featureScopes(program.registry()); };
    params.makeScreens = [](const pos::FeatureScopes& scopes) {
        return pos::withShellPages(pos::ShellScreens::placeholders(), scopes);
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
