#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "host_interface/encodable_value.h"
#include "host_interface/method_call.h"
#include "host_interface/standard_message_codec.h"

namespace ime_mode_switch {

struct MethodSuccess {
    EncodableValue value;

    bool operator==(const MethodSuccess&) const = default;
};

struct MethodError {
    std::string code;
    std::string message;
    EncodableValue details;

    bool operator==(const MethodError&) const = default;
};

// A method's answer as it travels back.
using MethodEnvelope = std::variant<MethodSuccess, MethodError>;

// Method calls are the name (a text value) followed by the arguments.
// Answers start with one status byte: 0 success followed by the value,
// 1 error followed by code, message and details.
class StandardMethodCodec {
public:
    static const StandardMethodCodec& instance();

    std::vector<std::uint8_t> encodeMethodCall(const MethodCall& call) const;
    MethodCall decodeMethodCall(std::span<const std::uint8_t> bytes) const;

    std::vector<std::uint8_t> encodeSuccessEnvelope(const EncodableValue& value = {}) const;
    std::vector<std::uint8_t> encodeErrorEnvelope(const std::string& code, const std::string& message,
                                                  const EncodableValue& details = {}) const;
    MethodEnvelope decodeEnvelope(std::span<const std::uint8_t> bytes) const;
};

}  // namespace ime_mode_switch
