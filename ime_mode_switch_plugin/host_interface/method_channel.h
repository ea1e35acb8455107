#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host_interface/method_call.h"
#include "host_interface/method_result.h"
#include "host_interface/plugin_messenger.h"
#include "host_interface/standard_method_codec.h"

namespace ime_mode_switch {

// A named channel of method calls on a plug-in messenger. The channel object
// may be dropped once its handler is set: the messenger keeps the handler.
class MethodChannel {
public:
    using MethodCallHandler = std::function<void(const MethodCall& call, std::unique_ptr<MethodResult> result)>;

    MethodChannel(PluginMessenger* messenger, std::string name, const StandardMethodCodec* codec)
        : messenger_(messenger), name_(std::move(name)), codec_(codec) {}

    const std::string& name() const { return name_; }

    // An empty handler removes it. A call that cannot be read is answered "not handled".
    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    PluginMessenger* messenger_;
    std::string name_;
    const StandardMethodCodec* codec_;
};

}  // namespace ime_mode_switch
