/*
 * Declares the channel-based implementation: a method channel on the given messenger and a table
 * of method names by mode, filled in the constructor and only read afterwards.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "ime_mode_switch/ime_mode_switch_platform.h"
#include "platform/plugin_host/host_messenger.h"
#include "platform/plugin_host/host_method_channel.h"

namespace pos {

// Asks the input-method plug-in over the channel "ime_mode_switch".
class MethodChannelImeModeSwitch final : public ImeModeSwitchPlatform {
public:
    // Must equal the channel name that the plug-in listens on, otherwise calls find no handler.
    static constexpr const char* channelName = "ime_mode_switch";

    explicit MethodChannelImeModeSwitch(std::shared_ptr<HostMessenger> messenger);

    void setLanguageIme(LanguageIme mode, ImeSwitchCallback done) override;

    const std::map<LanguageIme, std::string>& methodNames() const { return methodNames_; }

private:
    HostMethodChannel channel_;
    std::map<LanguageIme, std::string> methodNames_;
};

}  // namespace pos
