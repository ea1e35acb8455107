#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host_interface/plugin_host_api.h"

namespace ime_mode_switch {

// The plug-in's view of the host messenger: handlers by channel name, set
// through the registrar. It keeps the handler functions alive; the host holds
// only plain pointers to them and drops those before this is destroyed.
class PluginMessenger {
public:
    // Sends the one answer to a message; empty means not handled.
    using Respond = std::function<void(std::vector<std::uint8_t> answer)>;
    using MessageHandler = std::function<void(std::span<const std::uint8_t> message, Respond respond)>;

    explicit PluginMessenger(PluginHostRegistrarRef registrar) : registrar_(registrar) {}
    PluginMessenger(const PluginMessenger&) = delete;
    PluginMessenger& operator=(const PluginMessenger&) = delete;

    // An empty handler removes the channel's handler.
    void setMessageHandler(const std::string& channel, MessageHandler handler);

private:
    struct Entry {
        PluginMessenger* messenger;
        MessageHandler handler;
    };

    static void onMessage(const std::uint8_t* message, std::size_t size, PluginHostReplyRef reply, void* userData);

    PluginHostRegistrarRef registrar_;
    std::map<std::string, std::unique_ptr<Entry>> handlers_;
};

}  // namespace ime_mode_switch
