/*
 * Sends an input mode to the plug-in as a method call without arguments and translates the reply
 * into an ImeSwitchResult. The method names are copied from EnumTexts at construction and looked
 * up by mode at each call.
 */
#include "ime_mode_switch/method_channel_ime_mode_switch.h"

#include <utility>

namespace pos {
namespace {

ImeSwitchResult toResult(const MethodReply& reply) {
    ImeSwitchResult result;
    switch (reply.status) {
        case MethodReply::Status::success:
            // A text becomes the reply, and a null value is a success without one. Another type,
            // such as a number, makes the result a failure although the plug-in reported success.
            if (reply.value.is<std::string>()) {
                result.reply = reply.value.get<std::string>();
            } else if (!reply.value.isNull()) {
                result.failure = ImeSwitchFailure{ImeSwitchFailure::Kind::badReply, {}, "the answer is not a text"};
            }
            break;
        case MethodReply::Status::error:
            result.failure = ImeSwitchFailure{ImeSwitchFailure::Kind::pluginError, reply.code, reply.message};
            break;
        case MethodReply::Status::notHandled:
            result.failure = ImeSwitchFailure{ImeSwitchFailure::Kind::noPlugin, {}, {}};
            break;
        case MethodReply::Status::unreadable:
            result.failure = ImeSwitchFailure{ImeSwitchFailure::Kind::badReply, {}, reply.message};
            break;
    }
    return result;
}

}  // namespace

MethodChannelImeModeSwitch::MethodChannelImeModeSwitch(std::shared_ptr<HostMessenger> messenger)
    : channel_(std::move(messenger), channelName) {
    for (const auto& [mode, name] : EnumTexts<LanguageIme>::values) methodNames_.emplace(mode, std::string(name));
}

void MethodChannelImeModeSwitch::setLanguageIme(LanguageIme mode, ImeSwitchCallback done) {
    // at() throws std::out_of_range for a mode without a name, before anything is sent. The
    // handler captures the callback and not this object, so it does not depend on the object's
    // lifetime.
    channel_.invokeMethod(methodNames_.at(mode), {}, [done = std::move(done)](const MethodReply& reply) {
        if (done) done(toResult(reply));
    });
}

}  // namespace pos
