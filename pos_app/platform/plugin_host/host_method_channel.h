#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host_interface/encodable_value.h"
#include "platform/plugin_host/host_messenger.h"

namespace pos {

// What came back for one method call.
struct MethodReply {
    enum class Status {
        success,     // `value` holds the answer
        error,       // the handler's `code`, `message` and `details`
        notHandled,  // no handler on the channel, or it did not know the method
        unreadable,  // the answer was not a valid encoding; `message` says why
    };
    Status status = Status::notHandled;
    ime_mode_switch::EncodableValue value;
    std::string code;
    std::string message;
    ime_mode_switch::EncodableValue details;
};

// The calling side of a method channel, encoded with the standard method codec.
class HostMethodChannel {
public:
    using ReplyCallback = std::function<void(const MethodReply& reply)>;

    HostMethodChannel(std::shared_ptr<HostMessenger> messenger, std::string name)
        : messenger_(std::move(messenger)), name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Returns at once; `onReply` runs later on the messenger's loop.
    void invokeMethod(const std::string& method, const ime_mode_switch::EncodableValue& arguments,
                      ReplyCallback onReply) const;

private:
    std::shared_ptr<HostMessenger> messenger_;
    std::string name_;
};

}  // namespace pos
