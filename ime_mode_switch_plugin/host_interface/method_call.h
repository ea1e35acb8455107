#pragma once

#include <string>
#include <utility>

#include "host_interface/encodable_value.h"

namespace ime_mode_switch {

// One call on a method channel: the method's name and its arguments (null when none).
struct MethodCall {
    std::string methodName;
    EncodableValue arguments;

    bool operator==(const MethodCall&) const = default;
};

}  // namespace ime_mode_switch
