/*
 * Decodes and encodes UTF-8 one code point at a time. The decoder takes the sequence length from
 * the lead byte, gathers six bits from each following byte and then checks the value. On a failure
 * it yields U+FFFD with length 1, so a walk always moves on and resumes at the very next byte.
 */
#include "domain/utils/japan_text/code_points.h"

namespace pos {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

CodePoint CodePoints::at(std::size_t offset) const {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[offset + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, offset, 1};

    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // The lead byte's high bits give the length, its low bits the top of the value; `smallest` is
    // the least value that needs this length. E3 82 AB gives length 3 and 0x3000 + 0x80 + 0x2B =
    // U+30AB.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {kReplacement, offset, 1};
    }
    // Has to precede the loop, which would read past the view when the text ends in the middle of
    // a sequence.
    if (offset + length > text_.size()) return {kReplacement, offset, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if (!continuation(byte(i))) return {kReplacement, offset, 1};
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not text.
    if (value < smallest || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        return {kReplacement, offset, 1};
    }
    return {value, offset, length};
}

std::size_t CodePoints::count() const {
    std::size_t n = 0;
    forEach([&](const CodePoint&) { ++n; });
    return n;
}

// Picks the shortest form for the value. Nothing is checked here: the caller keeps the value at or
// below 0x10FFFF and outside the surrogates if the output is to be valid UTF-8.
void CodePoints::append(std::string& out, char32_t value) {
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

}  // namespace pos
