#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host_interface/encodable_value.h"

namespace ime_mode_switch {

// The answer to one method call. Only the first answer is sent; a result that
// is dropped unanswered sends "not handled", so every call gets exactly one.
class MethodResult {
public:
    // Receives the encoded answer; an empty answer means not handled.
    using Sink = std::function<void(std::vector<std::uint8_t> answer)>;

    explicit MethodResult(Sink sink) : sink_(std::move(sink)) {}
    ~MethodResult();
    MethodResult(const MethodResult&) = delete;
    MethodResult& operator=(const MethodResult&) = delete;

    void success(const EncodableValue& value = {});
    void error(const std::string& code, const std::string& message, const EncodableValue& details = {});
    void notImplemented();

    bool answered() const { return answered_; }

private:
    void answer(std::vector<std::uint8_t> bytes);

    Sink sink_;
    bool answered_ = false;
};

}  // namespace ime_mode_switch
