/*
 * Builds the plug-in's path and loads the library from it, turning a load failure into a null
 * result.
 */
#include "ime_mode_switch/load_ime_mode_switch_plugin.h"

#include "platform/debug_log.h"

namespace pos {

std::string imeModeSwitchPluginPath(const std::string& programFolder) {
#ifdef _WIN32
    // The folder is expected without a trailing slash: "C:/pos" gives
    // "C:/pos/ime_mode_switch_plugin.dll".
    return programFolder + "/ime_mode_switch_plugin.dll";
#else
    return programFolder + "/ime_mode_switch_plugin.so";
#endif
}

std::unique_ptr<PluginLibrary> loadImeModeSwitchPlugin(const std::string& path,
                                                       std::shared_ptr<HostMessenger> messenger) {
    // Just PluginLoadError is turned into null; an exception of another type reaches the caller.
    try {
        auto library = PluginLibrary::load(path, "ImeModeSwitchPluginCApiRegisterWithRegistrar", std::move(messenger));
        debugLog()->info("input-method plug-in loaded from {}", path);
        return library;
    } catch (const PluginLoadError& e) {
        debugLog()->warn("input-method plug-in not loaded, input modes will not switch: {}", e.what());
        return nullptr;
    }
}

}  // namespace pos
