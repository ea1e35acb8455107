/*
 * Frames method calls and their answers on top of the message codec. Encoders append several
 * values to one vector, with no length or separator between them. Decoders therefore read with a
 * single CodecReader in the same order, and call expectEnd once the last field is in.
 */
#include "host_interface/standard_method_codec.h"

namespace ime_mode_switch {
namespace {

constexpr std::uint8_t statusSuccess = 0;
constexpr std::uint8_t statusError = 1;

// Reads one complete value and then insists on text; `what` names the field in the error.
std::string readText(CodecReader& reader, const char* what) {
    EncodableValue value = reader.readValue();
    if (!value.is<std::string>()) throw CodecError(std::string(what) + " is not a text");
    return value.get<std::string>();
}

}  // namespace

const StandardMethodCodec& StandardMethodCodec::instance() {
    static const StandardMethodCodec codec;
    return codec;
}

std::vector<std::uint8_t> StandardMethodCodec::encodeMethodCall(const MethodCall& call) const {
    std::vector<std::uint8_t> out;
    StandardMessageCodec::instance().encodeTo(call.methodName, out);
    StandardMessageCodec::instance().encodeTo(call.arguments, out);
    return out;
}

MethodCall StandardMethodCodec::decodeMethodCall(std::span<const std::uint8_t> bytes) const {
    CodecReader reader(bytes);
    MethodCall call;
    call.methodName = readText(reader, "method name");
    call.arguments = reader.readValue();
    reader.expectEnd();
    return call;
}

std::vector<std::uint8_t> StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue& value) const {
    // The braces make a vector holding this one byte. Parentheses would take the constant as a
    // length: here an empty vector, and for statusError a single 0, which reads as success.
    std::vector<std::uint8_t> out{statusSuccess};
    StandardMessageCodec::instance().encodeTo(value, out);
    return out;
}

std::vector<std::uint8_t> StandardMethodCodec::encodeErrorEnvelope(const std::string& code, const std::string& message,
                                                                   const EncodableValue& details) const {
    std::vector<std::uint8_t> out{statusError};
    StandardMessageCodec::instance().encodeTo(code, out);
    StandardMessageCodec::instance().encodeTo(message, out);
    StandardMessageCodec::instance().encodeTo(details, out);
    return out;
}

MethodEnvelope StandardMethodCodec::decodeEnvelope(std::span<const std::uint8_t> bytes) const {
    CodecReader reader(bytes);
    const std::uint8_t status = reader.readByte();
    MethodEnvelope envelope;
    if (status == statusSuccess) {
        envelope = MethodSuccess{reader.readValue()};
    } else if (status == statusError) {
        MethodError error;
        // The order must match encodeErrorEnvelope, because the fields carry no names.
        error.code = readText(reader, "error code");
        error.message = readText(reader, "error message");
        error.details = reader.readValue();
        envelope = std::move(error);
    } else {
        throw CodecError("unknown answer status " + std::to_string(status));
    }
    // Applies to both kinds of answer, so a success with extra bytes after its value is refused
    // too.
    reader.expectEnd();
    return envelope;
}

}  // namespace ime_mode_switch
