/*
 * Gives a plug-in a C table of functions and an opaque handle, and routes calls made through them
 * to the C++ object behind the handle. Handlers are set on the shared messenger under this
 * object's address, which is how the destructor finds them again.
 */
#include "platform/plugin_host/host_registrar.h"

namespace pos {

// Filled by position, so the order must match the fields of PluginHostRegistrarFunctions.
const PluginHostRegistrarFunctions HostRegistrar::functions_ = {
    PLUGIN_HOST_API_VERSION,
    &HostRegistrar::setMessageHandler,
    &HostRegistrar::sendResponse,
    &HostRegistrar::setDestructionHandler,
};

HostRegistrar::HostRegistrar(std::shared_ptr<HostMessenger> messenger) : messenger_(std::move(messenger)) {
    handle_.functions = &functions_;
    // The handle points back at this object, which therefore must stay at one address; copying is
    // deleted.
    handle_.owner = this;
}

HostRegistrar::~HostRegistrar() {
    messenger_->removeHandlersOf(this);
    if (destroyed_) destroyed_(&handle_, destroyedUserData_);
}

// The downcast holds only for handles that came from ref(), since those are really of type Handle.
HostRegistrar& HostRegistrar::from(PluginHostRegistrarRef registrar) { return *static_cast<Handle*>(registrar)->owner; }

void HostRegistrar::setMessageHandler(PluginHostRegistrarRef registrar, const char* channel,
                                      PluginHostMessageHandler handler, void* userData) {
    if (!registrar || !channel) return;
    HostRegistrar& self = from(registrar);
    self.messenger_->setHandler(channel, handler, userData, &self);
}

void HostRegistrar::sendResponse(PluginHostRegistrarRef registrar, PluginHostReplyRef reply, const uint8_t* data,
                                 size_t size) {
    if (!registrar) return;
    from(registrar).messenger_->respond(reply, data, size);
}

void HostRegistrar::setDestructionHandler(PluginHostRegistrarRef registrar, PluginHostRegistrarDestroyed callback,
                                          void* userData) {
    if (!registrar) return;
    HostRegistrar& self = from(registrar);
    self.destroyed_ = callback;
    self.destroyedUserData_ = userData;
}

}  // namespace pos
