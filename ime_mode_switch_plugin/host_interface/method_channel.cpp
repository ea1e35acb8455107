/*
 * Decodes each raw message on a named channel into a method call and hands it to the handler with
 * a result that sends the answer.
 */
#include "host_interface/method_channel.h"

#include <iostream>

namespace ime_mode_switch {

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    if (!handler) {
        messenger_->setMessageHandler(name_, nullptr);
        return;
    }
    // Captured by value because the lambda can outlive this channel object; the codec is only a
    // pointer and must outlive the lambda.
    messenger_->setMessageHandler(name_, [name = name_, codec = codec_, handler = std::move(handler)](
                                             std::span<const std::uint8_t> message, PluginMessenger::Respond respond) {
        auto result = std::make_unique<MethodResult>(std::move(respond));
        MethodCall call;
        try {
            call = codec->decodeMethodCall(message);
        } catch (const CodecError& e) {
            std::cerr << "Unreadable method call on " << name << ": " << e.what() << std::endl;
            return;  // the dropped result answers "not handled"
        }
        handler(call, std::move(result));
    });
}

}  // namespace ime_mode_switch
