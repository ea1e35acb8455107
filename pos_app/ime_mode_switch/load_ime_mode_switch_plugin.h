#pragma once

#include <memory>
#include <string>

#include "platform/plugin_host/host_messenger.h"
#include "platform/plugin_host/plugin_library.h"

namespace pos {

// The plug-in's file in the program's folder: ime_mode_switch_plugin.so (.dll on Windows).
std::string imeModeSwitchPluginPath(const std::string& programFolder);

// Loads the input-method plug-in and registers it on `messenger`. Null when it
// cannot be loaded; the reason goes to the debug log and the program runs on.
std::unique_ptr<PluginLibrary> loadImeModeSwitchPlugin(const std::string& path,
                                                       std::shared_ptr<HostMessenger> messenger);

}  // namespace pos
