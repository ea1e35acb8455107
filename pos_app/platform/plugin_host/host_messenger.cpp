/*
 * Carries each message to the handler on its channel and the handler's answer back to the sender,
 * with both trips queued on one dispatcher. A queued send runs deliver, which looks up the handler
 * and gives it a heap-allocated reply handle. The plug-in hands that handle back to respond, which
 * queues the sender's callback. Until then the handle stays allocated and the sender hears
 * nothing.
 */
#include "platform/plugin_host/host_messenger.h"

#include <utility>

#include "platform/debug_log.h"

// One delivered message waiting for its answer.
struct PluginHostReply {
    // Held here so that respond can queue the answer without the messenger's state.
    std::shared_ptr<pos::Dispatcher> dispatcher;
    pos::HostMessenger::ReplyCallback onReply;
};

namespace pos {

HostMessenger::HostMessenger(std::shared_ptr<Dispatcher> dispatcher) : state_(std::make_shared<State>()) {
    state_->dispatcher = std::move(dispatcher);
}

HostMessenger::~HostMessenger() = default;

void HostMessenger::send(const std::string& channel, std::vector<std::uint8_t> message, ReplyCallback onReply) {
    // A strong reference would keep the handlers alive past the messenger. With a weak one, a
    // message still queued at that point is dropped and its onReply does not run.
    std::weak_ptr<State> weak = state_;
    state_->dispatcher->dispatch([weak, channel, message = std::move(message), onReply = std::move(onReply)]() mutable {
        if (auto state = weak.lock()) deliver(state, channel, message, std::move(onReply));
    });
}

void HostMessenger::deliver(const std::shared_ptr<State>& state, const std::string& channel,
                            const std::vector<std::uint8_t>& message, ReplyCallback onReply) {
    const auto found = state->handlers.find(channel);
    if (found == state->handlers.end()) {
        debugLog()->debug("no handler on channel {}", channel);
        state->dispatcher->dispatch([onReply = std::move(onReply)] {
            if (onReply) onReply({});
        });
        return;
    }
    // Copied because the handler may replace or remove its own registration while it runs, which
    // would change or destroy the map entry.
    const Handler handler = found->second;
    auto* reply = new PluginHostReply{state->dispatcher, std::move(onReply)};
    handler.function(message.data(), message.size(), reply, handler.userData);
}

void HostMessenger::setHandler(const std::string& channel, PluginHostMessageHandler handler, void* userData,
                               const void* owner) {
    if (!handler) {
        // Only the owner's own handler: another registrar's stays.
        const auto found = state_->handlers.find(channel);
        if (found != state_->handlers.end() && found->second.owner == owner) state_->handlers.erase(found);
        return;
    }
    state_->handlers[channel] = Handler{handler, userData, owner};
}

void HostMessenger::removeHandlersOf(const void* owner) {
    std::erase_if(state_->handlers, [owner](const auto& entry) { return entry.second.owner == owner; });
}

bool HostMessenger::hasHandler(const std::string& channel) const { return state_->handlers.count(channel) > 0; }

void HostMessenger::respond(PluginHostReplyRef reply, const std::uint8_t* data, std::size_t size) {
    if (!reply) return;
    // Takes the handle back from the plug-in and frees it on return, so a reply may be passed here
    // only once.
    std::unique_ptr<PluginHostReply> owned(reply);
    // The bytes belong to the caller and may be gone by the turn on which the callback runs, hence
    // the copy.
    std::vector<std::uint8_t> answer(data, data + size);
    owned->dispatcher->dispatch([onReply = std::move(owned->onReply), answer = std::move(answer)]() mutable {
        if (onReply) onReply(std::move(answer));
    });
}

}  // namespace pos
