#pragma once

#include <memory>

#include "host_interface/plugin_host_api.h"
#include "platform/plugin_host/host_messenger.h"

namespace pos {

// The registrar that the host hands to one plug-in library. It owns what the
// plug-in registered: when it is destroyed it first removes the plug-in's
// handlers from the messenger, then tells the plug-in to free itself, so no
// handler can run on a freed plug-in.
class HostRegistrar {
public:
    explicit HostRegistrar(std::shared_ptr<HostMessenger> messenger);
    ~HostRegistrar();
    HostRegistrar(const HostRegistrar&) = delete;
    HostRegistrar& operator=(const HostRegistrar&) = delete;

    PluginHostRegistrarRef ref() { return &handle_; }
    HostMessenger& messenger() { return *messenger_; }

private:
    struct Handle : PluginHostRegistrar {
        HostRegistrar* owner;
    };

    static HostRegistrar& from(PluginHostRegistrarRef registrar);
    static void setMessageHandler(PluginHostRegistrarRef registrar, const char* channel,
                                  PluginHostMessageHandler handler, void* userData);
    static void sendResponse(PluginHostRegistrarRef registrar, PluginHostReplyRef reply, const uint8_t* data,
                             size_t size);
    static void setDestructionHandler(PluginHostRegistrarRef registrar, PluginHostRegistrarDestroyed callback,
                                      void* userData);
    static const PluginHostRegistrarFunctions functions_;

    std::shared_ptr<HostMessenger> messenger_;
    Handle handle_;
    PluginHostRegistrarDestroyed destroyed_ = nullptr;
    void* destroyedUserData_ = nullptr;
};

}  // namespace pos
