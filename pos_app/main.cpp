#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdlib>
#include <memory>

#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "design_system_widgets/tovix_logo.h"
#include "domain/core/domain_log.h"
#include "generated/s.h"
#include "ime_mode_switch/load_ime_mode_switch_plugin.h"
#include "ime_mode_switch/method_channel_ime_mode_switch.h"
#include "platform/debug_log.h"
#include "platform/linux_connectivity_monitor.h"
#include "presentation/startup/screen_registrations.h"
#include "presentation/startup/startup_failure_dialog.h"
#include "presentation/startup/update_schedule.h"
#include "startup/program.h"
#include "startup/program_settings.h"
#include "startup/program_version.h"
#include "utils/qt_dispatcher.h"
#include "utils/theme/app_theme.h"

namespace {

constexpr QSize kWindowSize(1624, 824);

const char* environment(const char* name) { return std::getenv(name); }

// Sized, centred, titled and shown maximised, as the register's window is.
void present(QMainWindow& window) {
    window.setMinimumSize(kWindowSize);
    window.resize(kWindowSize.expandedTo(window.minimumSize()));
    if (const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    window.setWindowTitle(QStringLiteral("TOVIX"));
    window.show();
    window.showMaximized();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TOVIX"));
    pos::setDomainLogSink([](std::string_view line) { pos::debugLog()->debug("{}", line); });
    pos::AppTheme::apply(app);
    pos::S::load(pos::Locale{"ja", std::nullopt, std::nullopt});

    // The input-method plug-in answers on the UI loop; without it the program runs on unswitched.
    auto messenger = std::make_shared<pos::HostMessenger>(std::make_shared<pos::QtDispatcher>(&app));
    pos::ImeModeSwitchPlatform::setInstance(std::make_shared<pos::MethodChannelImeModeSwitch>(messenger));
    const auto imePlugin = pos::loadImeModeSwitchPlugin(
        pos::imeModeSwitchPluginPath(QCoreApplication::applicationDirPath().toStdString()), messenger);

    const auto settings = pos::ProgramSettings::fromEnvironment(environment);
    pos::Program program(environment);

    // Before any configuration is read: an unreachable vault or database never
    // keeps the update check from running.
    pos::UpdateSchedule updates(
        std::make_shared<pos::UpdateChecker>(settings.updateFeedUrl, pos::ProgramVersion::kCurrent,
                                             pos::UpdateChecker::overHttp()),
        program.networkWorker(), &app);
    updates.start();

    program.registry().registerInstance<pos::Dispatcher>(std::make_shared<pos::QtDispatcher>(&app));
    program.registry().registerLazySingleton<pos::ConnectivityMonitor>([&app](pos::ServiceRegistry&) {
        return std::make_shared<pos::LinuxConnectivityMonitor>(std::make_shared<pos::QtDispatcher>(&app));
    });

    // Until the application screen exists, the window shows the logo while
    // start-up runs on the store worker.
    QMainWindow window;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(new pos::TovixLogo, 0, Qt::AlignCenter);
    layout->addStretch();
    window.setCentralWidget(page);
    present(window);

    program.start(std::make_shared<pos::QtDispatcher>(&window),
                  [&program, &window, settings](std::optional<pos::StartupFailure> failure) {
                      if (failure) {
                          window.hide();
                          pos::openStartupFailure(*failure, [] { QCoreApplication::exit(1); });
                          return;
                      }
                      auto& registry = program.registry();
                      pos::ScreenRegistrations::initialize(registry);
                      pos::ScreenRegistrations::installControlSources(registry, settings);
                      program.createAppWideStateHolders();
                      pos::debugLog()->info("register window ready");
                  });

    const int status = QApplication::exec();
    pos::AppBarSources::app() = {};
    return status;
}
