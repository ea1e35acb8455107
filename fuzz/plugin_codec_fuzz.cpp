// The plug-in channel's codec: any bytes decode or fail with CodecError, and
// what decodes encodes to bytes that decode and encode to the same bytes again.
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "host_interface/standard_message_codec.h"
#include "host_interface/standard_method_codec.h"

using namespace ime_mode_switch;

namespace {

// The first encoding, not the input, is the reference: input that decodes but is spelled
// differently from what the encoder writes still passes, as long as the encoder's own output is
// stable.
template <typename Decode, typename Encode>
void stable(std::span<const std::uint8_t> bytes, Decode decode, Encode encode) {
    std::vector<std::uint8_t> first;
    try {
        first = encode(decode(bytes));
    } catch (const CodecError&) {
        return;
    }
    // This stands outside the try, so a CodecError raised while decoding the encoder's own output
    // escapes and ends the run as a crash.
    FUZZ_CHECK(encode(decode(first)) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto& message = StandardMessageCodec::instance();
    const auto& method = StandardMethodCodec::instance();

    // A refusal returns only from stable, so the same bytes still reach the other two decoders.
    stable(
        bytes, [&](auto b) { return message.decode(b); }, [&](const EncodableValue& v) { return message.encode(v); });
    stable(
        bytes, [&](auto b) { return method.decodeMethodCall(b); },
        [&](const MethodCall& call) { return method.encodeMethodCall(call); });
    stable(
        bytes, [&](auto b) { return method.decodeEnvelope(b); },
        [&](const MethodEnvelope& envelope) {
            // Success and error envelopes have separate encoders, so the decoded alternative picks
            // which one writes it back.
            if (const auto* success = std::get_if<MethodSuccess>(&envelope)) {
                return method.encodeSuccessEnvelope(success->value);
            }
            const auto& error = std::get<MethodError>(envelope);
            return method.encodeErrorEnvelope(error.code, error.message, error.details);
        });
    return 0;
}
