#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "host_interface/method_call.h"
#include "host_interface/method_result.h"
#include "host_interface/plugin.h"
#include "host_interface/plugin_registrar.h"
#include "ime_api.h"

namespace ime_mode_switch {

// Switches the keyboard layout and the input method's conversion mode to the
// input mode named by each call on the channel "ime_mode_switch".
class ImeModeSwitchPlugin final : public Plugin {
public:
    static constexpr const char* channelName = "ime_mode_switch";
    static constexpr const char* errorCode = "IME Setup Failure";
    static constexpr const char* errorMessage = "Failed to setup language IME";

    // `api` and `out` (where failure lines go) must outlive the registrar.
    static void registerWithRegistrar(PluginRegistrar& registrar, ImeApi& api, std::ostream& out);

    ImeModeSwitchPlugin(ImeApi& api, std::ostream& out) : api_(api), out_(out) {}
    ~ImeModeSwitchPlugin() override = default;

    void handleMethodCall(const MethodCall& call, std::unique_ptr<MethodResult> result);

private:
    bool switchTo(const std::string& methodName);

    ImeApi& api_;
    std::ostream& out_;
};

}  // namespace ime_mode_switch
