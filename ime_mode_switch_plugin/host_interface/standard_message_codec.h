#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "host_interface/encodable_value.h"

namespace ime_mode_switch {

// Bytes that are not a well-formed encoding. Decoding never reads past the
// buffer; it reports the first fault it finds.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The binary form of one value: a type byte, then the payload. Numbers are
// little-endian, sizes are unsigned LEB128 (at most 32 bits), texts UTF-8.
class StandardMessageCodec {
public:
    // Nesting deeper than this is refused rather than risking the stack.
    static constexpr int maxDepth = 64;

    static const StandardMessageCodec& instance();

    std::vector<std::uint8_t> encode(const EncodableValue& value) const;
    void encodeTo(const EncodableValue& value, std::vector<std::uint8_t>& out) const;

    // The whole buffer must be exactly one value.
    EncodableValue decode(std::span<const std::uint8_t> bytes) const;
};

// Reads values one after another from a buffer; used by the method codec.
class CodecReader {
public:
    explicit CodecReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    EncodableValue readValue(int depth = 0);
    std::uint8_t readByte();
    bool atEnd() const { return position_ == bytes_.size(); }
    void expectEnd() const;

private:
    std::uint32_t readSize();
    std::span<const std::uint8_t> take(std::size_t count);
    std::size_t remaining() const { return bytes_.size() - position_; }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace ime_mode_switch
