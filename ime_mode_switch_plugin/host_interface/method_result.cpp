/*
 * Encodes an answer and passes it to the sink at most once, with an empty answer as the fallback
 * on destruction.
 */
#include "host_interface/method_result.h"

#include <iostream>

#include "host_interface/standard_method_codec.h"

namespace ime_mode_switch {

MethodResult::~MethodResult() {
    if (!answered_) notImplemented();
}

void MethodResult::success(const EncodableValue& value) {
    answer(StandardMethodCodec::instance().encodeSuccessEnvelope(value));
}

void MethodResult::error(const std::string& code, const std::string& message, const EncodableValue& details) {
    answer(StandardMethodCodec::instance().encodeErrorEnvelope(code, message, details));
}

void MethodResult::notImplemented() { answer({}); }

void MethodResult::answer(std::vector<std::uint8_t> bytes) {
    if (answered_) {
        std::cerr << "A method call was answered twice; the later answer is dropped" << std::endl;
        return;
    }
    // Set before the sink runs, so a further answer made from inside it is dropped.
    answered_ = true;
    // With an empty sink nothing is sent, yet the call counts as answered.
    if (sink_) sink_(std::move(bytes));
}

}  // namespace ime_mode_switch
