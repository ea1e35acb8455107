#pragma once

#include <memory>
#include <vector>

#include "host_interface/plugin.h"
#include "host_interface/plugin_host_api.h"
#include "host_interface/plugin_messenger.h"

namespace ime_mode_switch {

// The plug-in's side of one host registrar: its messenger and the plug-ins it owns.
class PluginRegistrar {
public:
    explicit PluginRegistrar(PluginHostRegistrarRef registrar) : messenger_(registrar) {}
    PluginRegistrar(const PluginRegistrar&) = delete;
    PluginRegistrar& operator=(const PluginRegistrar&) = delete;

    PluginMessenger* messenger() { return &messenger_; }

    // Takes the plug-in over; it lives as long as this registrar.
    void addPlugin(std::unique_ptr<Plugin> plugin) { plugins_.push_back(std::move(plugin)); }

private:
    PluginMessenger messenger_;
    // Declared last: the plug-ins go before the handler functions they may use.
    std::vector<std::unique_ptr<Plugin>> plugins_;
};

}  // namespace ime_mode_switch
