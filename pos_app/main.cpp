#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "domain/core/domain_log.h"
#include "ime_mode_switch/load_ime_mode_switch_plugin.h"
#include "ime_mode_switch/method_channel_ime_mode_switch.h"
#include "platform/debug_log.h"
#include "utils/qt_dispatcher.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("POS Register");
    pos::setDomainLogSink([](std::string_view line) { pos::debugLog()->debug("{}", line); });

    // The input-method plug-in answers on the UI loop; without it the program runs on unswitched.
    auto messenger = std::make_shared<pos::HostMessenger>(std::make_shared<pos::QtDispatcher>(&app));
    pos::ImeModeSwitchPlatform::setInstance(std::make_shared<pos::MethodChannelImeModeSwitch>(messenger));
    const auto imePlugin = pos::loadImeModeSwitchPlugin(
        pos::imeModeSwitchPluginPath(QCoreApplication::applicationDirPath().toStdString()), messenger);

    QMainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    window.setMinimumSize(1624, 824);
    window.resize(1624, 824);
    window.setCentralWidget(new QLabel(QApplication::applicationName()));
    window.showMaximized();

    pos::debugLog()->info("register window shown");
    return QApplication::exec();
}
