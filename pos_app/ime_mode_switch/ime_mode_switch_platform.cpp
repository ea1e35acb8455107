/*
 * Holds the process's active input-mode implementation in a function-local static and words switch
 * failures for the log. A caller of instance() gets the implementation given to setInstance(), or
 * a channel-based default that is built once and kept.
 */
#include "ime_mode_switch/ime_mode_switch_platform.h"

#include <QCoreApplication>

#include "ime_mode_switch/method_channel_ime_mode_switch.h"
#include "platform/plugin_host/host_messenger.h"
#include "utils/qt_dispatcher.h"

namespace pos {
namespace {

std::shared_ptr<ImeModeSwitchPlatform>& activeInstance() {
    static std::shared_ptr<ImeModeSwitchPlatform> instance;
    return instance;
}

}  // namespace

std::string ImeSwitchFailure::describe() const {
    switch (kind) {
        case Kind::pluginError:
            return code + ": " + message;
        case Kind::noPlugin:
            return "no input-method plug-in answered";
        case Kind::badReply:
            return "unreadable answer from the input-method plug-in: " + message;
    }
    return message;
}

ImeModeSwitchPlatform& ImeModeSwitchPlatform::instance() {
    auto& instance = activeInstance();
    if (!instance) {
        // QCoreApplication::instance() is null until the application object exists, so a first
        // call that builds the default belongs after that.
        auto messenger = std::make_shared<HostMessenger>(std::make_shared<QtDispatcher>(QCoreApplication::instance()));
        instance = std::make_shared<MethodChannelImeModeSwitch>(std::move(messenger));
    }
    return *instance;
}

void ImeModeSwitchPlatform::setInstance(std::shared_ptr<ImeModeSwitchPlatform> platform) {
    // Setting null makes the next instance() call build a default again. References handed out
    // earlier do not keep the replaced implementation alive.
    activeInstance() = std::move(platform);
}

}  // namespace pos
