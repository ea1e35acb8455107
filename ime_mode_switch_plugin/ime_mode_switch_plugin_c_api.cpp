/*
 * Gives the host a C entry point that turns its raw registrar handle into a PluginRegistrar and
 * attaches the plug-in to it, reporting failures on the error stream because the function returns
 * nothing.
 */
#include "ime_mode_switch_plugin_c_api.h"

#include <exception>
#include <iostream>

#include "host_interface/plugin_registrar_manager.h"
#include "ime_mode_switch_plugin.h"

void ImeModeSwitchPluginCApiRegisterWithRegistrar(PluginHostRegistrarRef registrar) {
    // No exception may cross into the host.
    try {
        auto* pluginRegistrar = ime_mode_switch::PluginRegistrarManager::instance().getRegistrar(registrar);
        if (!pluginRegistrar) {
            std::cerr << "ime_mode_switch: no usable registrar; the plug-in is not registered" << std::endl;
            return;
        }
        // The plug-in keeps references to both the API object and std::cout, so each must have
        // static lifetime.
        ime_mode_switch::ImeModeSwitchPlugin::registerWithRegistrar(*pluginRegistrar, ime_mode_switch::ImeApi::system(),
                                                                    std::cout);
    } catch (const std::exception& e) {
        std::cerr << "ime_mode_switch: registration failed: " << e.what() << std::endl;
    }
}
