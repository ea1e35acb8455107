#include "host_interface/plugin_messenger.h"

#include <exception>
#include <iostream>

namespace ime_mode_switch {

void PluginMessenger::setMessageHandler(const std::string& channel, MessageHandler handler) {
    const auto& functions = *registrar_->functions;
    if (!handler) {
        functions.setMessageHandler(registrar_, channel.c_str(), nullptr, nullptr);
        handlers_.erase(channel);
        return;
    }
    auto entry = std::make_unique<Entry>(Entry{this, std::move(handler)});
    functions.setMessageHandler(registrar_, channel.c_str(), &PluginMessenger::onMessage, entry.get());
    // Replaced only after the host points at the new entry.
    handlers_[channel] = std::move(entry);
}

void PluginMessenger::onMessage(const std::uint8_t* message, std::size_t size, PluginHostReplyRef reply,
                                void* userData) {
    auto* entry = static_cast<Entry*>(userData);
    PluginHostRegistrarRef registrar = entry->messenger->registrar_;
    // Copies of the responder share one flag: the host hears at most one answer.
    auto respond = [registrar, reply, sent = std::make_shared<bool>(false)](std::vector<std::uint8_t> answer) {
        if (*sent) return;
        *sent = true;
        registrar->functions->sendResponse(registrar, reply, answer.data(), answer.size());
    };
    // No exception may cross into the host.
    try {
        entry->handler(std::span<const std::uint8_t>(message, size), respond);
    } catch (const std::exception& e) {
        std::cerr << "A channel handler failed: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "A channel handler failed" << std::endl;
    }
}

}  // namespace ime_mode_switch
