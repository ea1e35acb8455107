#pragma once

#include <map>
#include <memory>

#include "host_interface/plugin_host_api.h"
#include "host_interface/plugin_registrar.h"

namespace ime_mode_switch {

// Finds the plug-in side of a host registrar handle, creating it on first use.
// It is freed when the host reports the registrar destroyed.
class PluginRegistrarManager {
public:
    static PluginRegistrarManager& instance();

    // Null when the handle is null or speaks another version of the host interface.
    PluginRegistrar* getRegistrar(PluginHostRegistrarRef registrar);

    std::size_t registrarCount() const { return registrars_.size(); }

private:
    static void onRegistrarDestroyed(PluginHostRegistrarRef registrar, void* userData);

    std::map<PluginHostRegistrarRef, std::unique_ptr<PluginRegistrar>> registrars_;
};

}  // namespace ime_mode_switch
