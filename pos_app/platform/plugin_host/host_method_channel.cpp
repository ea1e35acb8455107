/*
 * Encodes a method call, sends it over the messenger under the channel's name and turns the
 * answering bytes into a MethodReply. Decoding happens inside the messenger's callback, so the
 * caller's onReply receives a finished reply whichever way the call ended.
 */
#include "platform/plugin_host/host_method_channel.h"

#include <type_traits>
#include <variant>

#include "host_interface/standard_method_codec.h"

namespace pos {

using ime_mode_switch::CodecError;
using ime_mode_switch::MethodCall;
using ime_mode_switch::StandardMethodCodec;

namespace {

MethodReply readAnswer(const std::vector<std::uint8_t>& answer) {
    MethodReply reply;
    // An empty answer is no envelope at all, so the reply keeps its initial status, notHandled.
    if (answer.empty()) return reply;
    try {
        const auto envelope = StandardMethodCodec::instance().decodeEnvelope(answer);
        std::visit(
            [&reply](const auto& outcome) {
                using T = std::decay_t<decltype(outcome)>;
                if constexpr (std::is_same_v<T, ime_mode_switch::MethodSuccess>) {
                    reply.status = MethodReply::Status::success;
                    reply.value = outcome.value;
                } else {
                    reply.status = MethodReply::Status::error;
                    reply.code = outcome.code;
                    reply.message = outcome.message;
                    reply.details = outcome.details;
                }
            },
            envelope);
    } catch (const CodecError& e) {
        // Starts again from a blank reply, so that an unreadable answer carries only its status
        // and the decoder's text.
        reply = MethodReply{};
        reply.status = MethodReply::Status::unreadable;
        reply.message = e.what();
    }
    return reply;
}

}  // namespace

void HostMethodChannel::invokeMethod(const std::string& method, const ime_mode_switch::EncodableValue& arguments,
                                     ReplyCallback onReply) const {
    auto message = StandardMethodCodec::instance().encodeMethodCall(MethodCall{method, arguments});
    messenger_->send(name_, std::move(message),
                     [onReply = std::move(onReply)](const std::vector<std::uint8_t>& answer) {
                         // The lambda captures the callback and nothing of the channel, so it does
                         // not depend on the channel object still existing.
                         if (onReply) onReply(readAnswer(answer));
                     });
}

}  // namespace pos
