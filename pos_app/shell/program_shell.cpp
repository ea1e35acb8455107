#include "shell/program_shell.h"

#include <clocale>
#include <string>

#include "ime_mode_switch/load_ime_mode_switch_plugin.h"
#include "ime_mode_switch/method_channel_ime_mode_switch.h"
#include "platform/debug_log.h"
#include "platform/linux_connectivity_monitor.h"
#include "presentation/pages/app/app_screens.h"
#include "shell/startup_failure_dialog.h"
#include "startup/program_version.h"
#include "utils/qt_dispatcher.h"
#include "utils/theme/app_appearance.h"
#include "utils/theme/app_theme.h"

namespace pos {

ProgramShell::ProgramShell(Program& program, ProgramSettings settings, const StartupSettings::Lookup& environment)
    : program_(program), settings_(std::move(settings)) {
    // What is handed to the UI loop waits here until the loop exists, so
    // that start-up need not wait for the window system.
    uiLoop_ = std::make_shared<HeldDispatcher>();
    program_.registry().registerInstance<Dispatcher>(uiLoop_);
    program_.registry().registerLazySingleton<ConnectivityMonitor>([](ServiceRegistry& registry) {
        return std::make_shared<LinuxConnectivityMonitor>(registry.getShared<Dispatcher>());
    });

    // The vault and the database are read on the store worker while the
    // window system and the window come up; the UI thread never waits for
    // them. The locale Qt would set is set first, so the worker never sees
    // it change. Only a desktop launch's DESKTOP_STARTUP_ID holds the worker
    // back: Qt takes it out of the environment as it connects to the
    // display, and no other thread may read the environment meanwhile.
    std::setlocale(LC_ALL, "");
    startup_ = std::make_shared<ProgramStartup>(program_, settings_, uiLoop_);
    launchedByDesktop_ = environment("DESKTOP_STARTUP_ID") != nullptr;
    if (!launchedByDesktop_) startup_->begin();
}

ProgramShell::~ProgramShell() = default;

void ProgramShell::attach(QApplication& app) {
    uiLoop_->release(std::make_shared<QtDispatcher>(&app));
    if (launchedByDesktop_) startup_->begin();
    // The fonts are read beside the rest of start-up; the substitutes they
    // resolve through are in place before that read begins.
    AppTheme::installFonts();
    fonts_.emplace(AppAppearance::getFontStyle().font());
    // One light theme, whatever the machine is set to.
    AppTheme::apply(app);

    // On the network worker, so an unreachable vault or database never keeps
    // the update check from running.
    updates_ = std::make_unique<UpdateSchedule>(
        std::make_shared<UpdateChecker>(settings_.updateFeedUrl, ProgramVersion::kCurrent, UpdateChecker::overHttp()),
        program_.networkWorker(), &app);
    updates_->start();

    // The input-method plug-in answers on the UI loop; without it the program runs on unswitched.
    messenger_ = std::make_shared<HostMessenger>(std::make_shared<QtDispatcher>(&app));
    ImeModeSwitchPlatform::setInstance(std::make_shared<MethodChannelImeModeSwitch>(messenger_));
    imePlugin_ = loadImeModeSwitchPlugin(imeModeSwitchPluginPath(QCoreApplication::applicationDirPath().toStdString()),
                                         messenger_);
}

AppWidget* ProgramShell::makeAppWidget(QMainWindow& window) {
    // The application screen shows the splash page until start-up has ended.
    AppWidget::Params params;
    params.startup = startup_;
    // Built as start-up ended, so that a missing piece ended it there.
    params.makeScope = [startup = startup_] { return startup->scopes().value(); };
    params.makeScreens = [](const FeatureScopes& scopes) {
        return withShellPages(ShellScreens::placeholders(), scopes);
    };
    params.startupFailed = [&window](const std::string& failure) {
        // No half-built window stays: the message alone, then the program ends.
        window.hide();
        openStartupFailure(StartupFailure(StartupFailure::Kind::other, failure), [] { QCoreApplication::exit(1); });
    };
    auto* appWidget = new AppWidget(std::move(params));
    QObject::connect(appWidget, &AppWidget::started, [] { debugLog()->info("register window ready"); });
    return appWidget;
}

int ProgramShell::exec() { return QApplication::exec(); }

}  // namespace pos
