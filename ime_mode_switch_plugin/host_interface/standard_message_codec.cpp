/*
 * Turns an EncodableValue into bytes and back. Encoding visits the variant and appends tag and
 * payload to one shared output vector, recursing for lists and maps. Decoding runs a CodecReader
 * over a borrowed span: readValue picks the case by tag, and each read goes through take, which
 * checks the bounds and moves the position. Malformed input raises CodecError. A reader may hold
 * several values in a row, so checking for leftover bytes is a separate step, expectEnd, made
 * after the last one.
 */
#include "host_interface/standard_message_codec.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace ime_mode_switch {
namespace {

// These numbers are the wire format, shared by encodeTo and readValue; changing one makes existing
// encodings unreadable.
enum Tag : std::uint8_t {
    tagNull = 0,
    tagTrue = 1,
    tagFalse = 2,
    tagInt32 = 3,
    tagInt64 = 4,
    tagFloat64 = 5,
    tagString = 6,
    tagBytes = 7,
    tagList = 8,
    tagMap = 9,
};

// Writes seven bits per byte, lowest group first, with the top bit set while more follow. For
// example 300 gives 0xAC 0x02: the low group 0x2C plus 0x80, then 2. The loop tests at the end so
// that size 0 still writes one byte.
void writeSize(std::size_t size, std::vector<std::uint8_t>& out) {
    if (size > std::numeric_limits<std::uint32_t>::max()) throw CodecError("value too large to encode");
    auto rest = static_cast<std::uint32_t>(size);
    do {
        std::uint8_t byte = rest & 0x7F;
        rest >>= 7;
        if (rest != 0) byte |= 0x80;
        out.push_back(byte);
    } while (rest != 0);
}

template <typename U>
void writeLittleEndian(U bits, std::vector<std::uint8_t>& out) {
    for (std::size_t i = 0; i < sizeof(U); ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// The caller must pass at least sizeof(U) bytes. Each byte is widened to U before the shift, since
// a plain int could not be shifted by up to 56 bits.
template <typename U>
U readLittleEndian(std::span<const std::uint8_t> bytes) {
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) bits |= static_cast<U>(bytes[i]) << (8 * i);
    return bits;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::span<const std::uint8_t> text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint8_t lead = text[i];
        std::size_t extra = 0;
        std::uint32_t code = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // Here i is below the size, so the subtraction cannot wrap. A two-byte lead in the last
        // position leaves 1 <= 1 and is refused before text[i + k] would run past the end.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const std::uint8_t next = text[i + k];
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The minimum catches overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

const StandardMessageCodec& StandardMessageCodec::instance() {
    static const StandardMessageCodec codec;
    return codec;
}

std::vector<std::uint8_t> StandardMessageCodec::encode(const EncodableValue& value) const {
    std::vector<std::uint8_t> out;
    encodeTo(value, out);
    return out;
}

void StandardMessageCodec::encodeTo(const EncodableValue& value, std::vector<std::uint8_t>& out) const {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.push_back(tagNull);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.push_back(v ? tagTrue : tagFalse);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                out.push_back(tagInt32);
                writeLittleEndian(static_cast<std::uint32_t>(v), out);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                out.push_back(tagInt64);
                writeLittleEndian(static_cast<std::uint64_t>(v), out);
            } else if constexpr (std::is_same_v<T, double>) {
                out.push_back(tagFloat64);
                // Sends the bit pattern itself rather than a converted number, so fractions and
                // negative zero come back unchanged.
                writeLittleEndian(std::bit_cast<std::uint64_t>(v), out);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out.push_back(tagString);
                writeSize(v.size(), out);
                out.insert(out.end(), v.begin(), v.end());
            } else if constexpr (std::is_same_v<T, ByteList>) {
                out.push_back(tagBytes);
                writeSize(v.size(), out);
                out.insert(out.end(), v.begin(), v.end());
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                out.push_back(tagList);
                writeSize(v.size(), out);
                for (const auto& item : v) encodeTo(item, out);
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                out.push_back(tagMap);
                writeSize(v.size(), out);
                // Entries go out in stored order, key before value, as readValue expects them.
                for (const auto& [key, item] : v) {
                    encodeTo(key, out);
                    encodeTo(item, out);
                }
            }
        },
        value.variant());
}

EncodableValue StandardMessageCodec::decode(std::span<const std::uint8_t> bytes) const {
    CodecReader reader(bytes);
    EncodableValue value = reader.readValue();
    reader.expectEnd();
    return value;
}

std::uint8_t CodecReader::readByte() { return take(1)[0]; }

void CodecReader::expectEnd() const {
    if (!atEnd()) throw CodecError("unexpected bytes after the value at offset " + std::to_string(position_));
}

std::span<const std::uint8_t> CodecReader::take(std::size_t count) {
    // Compared with what is left rather than by adding to position_, as a sum could overflow for a
    // huge count. On failure the position stays where it was.
    if (count > remaining()) {
        throw CodecError("message ends early: " + std::to_string(count) + " bytes needed at offset " +
                         std::to_string(position_) + ", " + std::to_string(remaining()) + " left");
    }
    auto slice = bytes_.subspan(position_, count);
    position_ += count;
    return slice;
}

// Reverses writeSize. Five groups carry up to 35 bits, so the sum is kept in 64 bits and checked
// at the end: 0xFF 0xFF 0xFF 0xFF 0x0F gives 4294967295, while a last byte of 0x10 gives one more
// and is refused. A fifth byte that still has its top bit set ends the loop and throws.
std::uint32_t CodecReader::readSize() {
    std::uint64_t size = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t byte = readByte();
        size |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            if (size > std::numeric_limits<std::uint32_t>::max()) throw CodecError("size out of range");
            return static_cast<std::uint32_t>(size);
        }
    }
    throw CodecError("size out of range");
}

EncodableValue CodecReader::readValue(int depth) {
    // The outermost value has depth 0, so depths 0 to 64 are accepted and 65 is refused.
    if (depth > StandardMessageCodec::maxDepth) throw CodecError("values nested too deeply");
    // Taken before the tag is read, so that errors point at the start of the value and not into
    // its payload.
    const std::size_t at = position_;
    const std::uint8_t tag = readByte();
    switch (tag) {
        case tagNull:
            return {};
        case tagTrue:
            return true;
        case tagFalse:
            return false;
        case tagInt32:
            return static_cast<std::int32_t>(readLittleEndian<std::uint32_t>(take(4)));
        case tagInt64:
            return static_cast<std::int64_t>(readLittleEndian<std::uint64_t>(take(8)));
        case tagFloat64:
            return std::bit_cast<double>(readLittleEndian<std::uint64_t>(take(8)));
        case tagString: {
            const auto text = take(readSize());
            if (!isUtf8(text)) throw CodecError("text at offset " + std::to_string(at) + " is not UTF-8");
            return std::string(text.begin(), text.end());
        }
        case tagBytes: {
            const auto data = take(readSize());
            return ByteList(data.begin(), data.end());
        }
        case tagList: {
            const std::uint32_t count = readSize();
            // Each item takes at least one byte: a size beyond that is a lie, not a reason to allocate.
            if (count > remaining()) throw CodecError("list at offset " + std::to_string(at) + " is too long");
            EncodableList list;
            list.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) list.push_back(readValue(depth + 1));
            return list;
        }
        case tagMap: {
            const std::uint32_t count = readSize();
            // An entry needs at least two bytes, one for the key and one for the value, so 5 bytes
            // left allow at most 2 entries. Halving the remainder avoids overflow from doubling
            // the count.
            if (count > remaining() / 2) throw CodecError("map at offset " + std::to_string(at) + " is too long");
            EncodableMap map;
            map.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                // Key and value are read in separate statements because the evaluation order of
                // function arguments is not fixed, and the key comes first in the buffer.
                EncodableValue key = readValue(depth + 1);
                EncodableValue item = readValue(depth + 1);
                map.emplace_back(std::move(key), std::move(item));
            }
            return map;
        }
        default:
            throw CodecError("unknown type " + std::to_string(tag) + " at offset " + std::to_string(at));
    }
}

}  // namespace ime_mode_switch
