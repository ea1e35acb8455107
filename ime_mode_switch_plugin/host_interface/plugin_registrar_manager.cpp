/*
 * Keeps one PluginRegistrar per host handle in a process-wide map, where the first lookup adds the
 * entry and hooks the host's destruction callback, later lookups return the same object, and the
 * callback erases it.
 */
#include "host_interface/plugin_registrar_manager.h"

#include <iostream>

namespace ime_mode_switch {

PluginRegistrarManager& PluginRegistrarManager::instance() {
    static PluginRegistrarManager manager;
    return manager;
}

PluginRegistrar* PluginRegistrarManager::getRegistrar(PluginHostRegistrarRef registrar) {
    if (!registrar || !registrar->functions) return nullptr;
    if (registrar->functions->version != PLUGIN_HOST_API_VERSION) {
        std::cerr << "Plug-in host interface version " << registrar->functions->version << " is not supported"
                  << std::endl;
        return nullptr;
    }
    auto found = registrars_.find(registrar);
    if (found != registrars_.end()) return found->second.get();
    auto* created = registrars_.emplace(registrar, std::make_unique<PluginRegistrar>(registrar)).first->second.get();
    // Only the lookup that created the entry gets here; `this` travels as user data because the
    // static callback has no object of its own.
    registrar->functions->setDestructionHandler(registrar, &PluginRegistrarManager::onRegistrarDestroyed, this);
    return created;
}

void PluginRegistrarManager::onRegistrarDestroyed(PluginHostRegistrarRef registrar, void* userData) {
    static_cast<PluginRegistrarManager*>(userData)->registrars_.erase(registrar);
}

}  // namespace ime_mode_switch
