#include "ime_mode_switch_plugin.h"

#include <cstdint>

#include "host_interface/method_channel.h"
#include "host_interface/standard_method_codec.h"
#include "ime_mode_tables.h"

namespace ime_mode_switch {

void ImeModeSwitchPlugin::registerWithRegistrar(PluginRegistrar& registrar, ImeApi& api, std::ostream& out) {
    MethodChannel channel(registrar.messenger(), channelName, &StandardMethodCodec::instance());
    auto plugin = std::make_unique<ImeModeSwitchPlugin>(api, out);
    // The registrar owns the plug-in and removes this handler before freeing it.
    channel.setMethodCallHandler(
        [pluginPointer = plugin.get()](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            pluginPointer->handleMethodCall(call, std::move(result));
        });
    registrar.addPlugin(std::move(plugin));
}

void ImeModeSwitchPlugin::handleMethodCall(const MethodCall& call, std::unique_ptr<MethodResult> result) {
    if (switchTo(call.methodName)) {
        result->success();
    } else {
        result->error(errorCode, errorMessage);
    }
}

bool ImeModeSwitchPlugin::switchTo(const std::string& methodName) {
    const auto modes = modeTable();
    const auto layouts = layoutTable();
    const auto mode = modes.find(methodName);
    // The program never sends another name; refusing it keeps the layout untouched.
    if (mode == modes.end()) return false;
    const std::string& language = mode->second;
    const auto layoutEntry = layouts.find(language);
    const std::string layoutId = layoutEntry != layouts.end() ? layoutEntry->second : std::string();

    const std::wstring wideLayoutId(layoutId.begin(), layoutId.end());
    const KeyboardLayout layout = api_.loadKeyboardLayout(wideLayoutId, klfActivate);
    if (layout == 0) {
        out_ << "Failed to load " << language << " IME" << std::endl;
        return false;
    }
    if (api_.activateKeyboardLayout(layout, 0) == 0) {
        out_ << "Failed to activate " << language << " IME" << std::endl;
        return false;
    }

    const WindowHandle window = api_.foregroundWindow();
    const InputContext context = api_.getContext(window);
    std::uint32_t conversion = 0;
    std::uint32_t sentence = 0;
    if (const auto japanese = japaneseConversionMode(methodName)) {
        conversion = *japanese;
    } else {
        // Keep what the input method has; English input only turns conversion off.
        api_.getConversionStatus(context, conversion, sentence);
        if (methodName == "englishIme") conversion = 0;
    }
    // A missing window or context does not fail the switch: the layout is already active.
    api_.setConversionStatus(context, conversion, sentence);
    api_.setOpenStatus(context, true);
    api_.releaseContext(window, context);
    return true;
}

}  // namespace ime_mode_switch
