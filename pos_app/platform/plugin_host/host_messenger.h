#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host_interface/plugin_host_api.h"
#include "platform/dispatcher.h"

namespace pos {

// The host's messenger: routes encoded messages to the handler that a plug-in
// set on the channel. Everything is asynchronous through the dispatcher (the
// UI loop in the program): a message reaches its handler on a later turn, and
// the answer reaches the sender on a later turn still. The handler is looked
// up when the message is delivered, so a removed handler is never called.
// Used on one thread only.
class HostMessenger {
public:
    // The answer; empty when no handler took the message.
    using ReplyCallback = std::function<void(std::vector<std::uint8_t> answer)>;

    explicit HostMessenger(std::shared_ptr<Dispatcher> dispatcher);
    ~HostMessenger();
    HostMessenger(const HostMessenger&) = delete;
    HostMessenger& operator=(const HostMessenger&) = delete;

    void send(const std::string& channel, std::vector<std::uint8_t> message, ReplyCallback onReply);

    // `owner` groups the handlers a registrar set, so that it can remove them all.
    void setHandler(const std::string& channel, PluginHostMessageHandler handler, void* userData, const void* owner);
    void removeHandlersOf(const void* owner);
    bool hasHandler(const std::string& channel) const;

    // Answers one delivered message and releases its reply handle.
    void respond(PluginHostReplyRef reply, const std::uint8_t* data, std::size_t size);

private:
    struct Handler {
        PluginHostMessageHandler function;
        void* userData;
        const void* owner;
    };
    struct State {
        std::shared_ptr<Dispatcher> dispatcher;
        std::map<std::string, Handler> handlers;
    };

    static void deliver(const std::shared_ptr<State>& state, const std::string& channel,
                        const std::vector<std::uint8_t>& message, ReplyCallback onReply);

    // Shared with queued deliveries, which find it gone once the messenger is destroyed.
    std::shared_ptr<State> state_;
};

}  // namespace pos
