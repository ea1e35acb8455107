/*
 * Tests the byte format shared by host and plug-in from three sides: values survive encoding and
 * decoding, chosen values give exact bytes, and damaged input raises CodecError.
 * StandardMessageCodec handles single values, and StandardMethodCodec builds calls and answers
 * from them. Two helpers create deep nesting, one as a value for the round trip and one as raw
 * bytes for the decoder, so that the depth limit is tested on both sides of its edge.
 */
#include "host_interface/standard_method_codec.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ime_mode_switch {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Wraps a text in depth lists: nested(2) is a list holding a list holding "core". The text itself
// adds no list level.
EncodableValue nested(int depth) {
    EncodableValue value = std::string("core");
    for (int i = 0; i < depth; ++i) value = EncodableList{value};
    return value;
}

// Writes the same kind of nesting directly as bytes, so the encoder is not involved:
// nestedLists(2) is 8 1 8 1 0, two one-item lists around a null.
Bytes nestedLists(int depth) {
    Bytes bytes;
    for (int i = 0; i < depth; ++i) bytes.insert(bytes.end(), {8, 1});
    bytes.push_back(0);
    return bytes;
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct RoundTripCase {
    const char* name;
    EncodableValue value;
};

class ValueRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ValueRoundTrip, DecodesToTheSameValueAndType) {
    const auto& codec = StandardMessageCodec::instance();
    const EncodableValue& value = GetParam().value;
    const EncodableValue decoded = codec.decode(codec.encode(value));
    // Checks the stored type apart from the value, so an int64 of 7 that came back as an int32 is
    // reported as a change of type.
    EXPECT_EQ(decoded.variant().index(), value.variant().index());
    EXPECT_EQ(decoded, value);
}

// Sizes are chosen around the length encoding, which holds seven bits per byte: 200 is above 127
// and needs two bytes, and 70000 is above 16383 and needs three. The deepest nesting uses exactly
// maxDepth lists, which must still pass.
INSTANTIATE_TEST_SUITE_P(
    StandardMessageCodec, ValueRoundTrip,
    ::testing::Values(RoundTripCase{"null", EncodableValue()}, RoundTripCase{"true", true},
                      RoundTripCase{"false", false}, RoundTripCase{"int32_zero", std::int32_t{0}},
                      RoundTripCase{"int32_min", std::numeric_limits<std::int32_t>::min()},
                      RoundTripCase{"int32_max", std::numeric_limits<std::int32_t>::max()},
                      RoundTripCase{"int64_min", std::numeric_limits<std::int64_t>::min()},
                      RoundTripCase{"int64_max", std::numeric_limits<std::int64_t>::max()},
                      RoundTripCase{"int64_small_stays_int64", std::int64_t{7}}, RoundTripCase{"double", -1234.5625},
                      RoundTripCase{"double_infinity", std::numeric_limits<double>::infinity()},
                      RoundTripCase{"empty_text", ""}, RoundTripCase{"method_name", "japaneseHalfWidthKatakanaIme"},
                      RoundTripCase{"japanese_text", "ﾊﾝｶｸｶﾀｶﾅ と 全角"},
                      RoundTripCase{"text_needing_two_size_bytes", std::string(200, 'x')},
                      RoundTripCase{"bytes_needing_three_size_bytes", ByteList(70000, 0xAB)},
                      RoundTripCase{"bytes_with_extremes", ByteList{0x00, 0xFF, 0x80}},
                      RoundTripCase{"empty_list", EncodableList{}},
                      RoundTripCase{"mixed_list", EncodableList{EncodableValue(), 1, "two", 3.0, EncodableList{false}}},
                      RoundTripCase{"map_keeps_key_order",
                                    EncodableMap{{"z", 1}, {"a", EncodableList{}}, {std::int64_t{5}, EncodableMap{}}}},
                      RoundTripCase{"deepest_allowed_nesting", nested(StandardMessageCodec::maxDepth)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(StandardMessageCodec, KeepsItsWireForm) {
    // Host and plug-in are built apart: the bytes themselves are the contract.
    const auto& codec = StandardMessageCodec::instance();
    EXPECT_EQ(codec.encode(EncodableValue()), (Bytes{0}));
    // The type byte 3 comes first, then the four bytes of the number with the lowest first,
    // whatever the machine's own byte order.
    EXPECT_EQ(codec.encode(std::int32_t{0x01020304}), (Bytes{3, 4, 3, 2, 1}));
    EXPECT_EQ(codec.encode("ab"), (Bytes{6, 2, 'a', 'b'}));
    // One type byte, two size bytes and the 200 characters, 203 in all.
    EXPECT_EQ(codec.encode(std::string(200, 'x')).size(), 1u + 2u + 200u);
    // List type 8, a count of 2, then one byte for each item: true is 1 and false is 2, with no
    // further data.
    EXPECT_EQ(codec.encode(EncodableList{true, false}), (Bytes{8, 2, 1, 2}));
}

// The call without arguments and the success without a value matter here, as both must come back
// as null and not be lost.
TEST(StandardMethodCodec, CallsAndAnswersRoundTrip) {
    const auto& codec = StandardMethodCodec::instance();
    for (const MethodCall& call : {MethodCall{"englishIme", {}}, MethodCall{"x", EncodableList{1, "a"}}}) {
        EXPECT_EQ(codec.decodeMethodCall(codec.encodeMethodCall(call)), call);
    }
    EXPECT_EQ(codec.decodeEnvelope(codec.encodeSuccessEnvelope()), MethodEnvelope(MethodSuccess{}));
    EXPECT_EQ(codec.decodeEnvelope(codec.encodeSuccessEnvelope("done")), MethodEnvelope(MethodSuccess{"done"}));
    const MethodError error{"IME Setup Failure", "Failed to setup language IME", EncodableList{1}};
    EXPECT_EQ(codec.decodeEnvelope(codec.encodeErrorEnvelope(error.code, error.message, error.details)),
              MethodEnvelope(error));
}

// Selects the decoding function for a row, because the same bytes can be valid for one and
// malformed for another.
enum class Reader { value, call, envelope };

struct MalformedCase {
    const char* name;
    Reader reader;
    Bytes bytes;
};

class MalformedInput : public ::testing::TestWithParam<MalformedCase> {};

// Input from the other side of the channel must end in CodecError, the one exception type accepted
// here; another exception also fails the test.
TEST_P(MalformedInput, IsACodecErrorNotACrash) {
    const auto& param = GetParam();
    switch (param.reader) {
        case Reader::value:
            EXPECT_THROW(StandardMessageCodec::instance().decode(param.bytes), CodecError);
            break;
        case Reader::call:
            EXPECT_THROW(StandardMethodCodec::instance().decodeMethodCall(param.bytes), CodecError);
            break;
        case Reader::envelope:
            EXPECT_THROW(StandardMethodCodec::instance().decodeEnvelope(param.bytes), CodecError);
            break;
    }
}

// Each row breaks one rule. An int32 row has two of its four bytes, and a size of 0x80 promises
// another byte that never comes. The list claiming 2^31 items has almost no data behind it, so a
// count must not be believed before the bytes are there. One list more than maxDepth is already
// refused, and 100000 levels must be refused in the same way instead of exhausting the stack. A
// call needs its arguments even when they are null, as the row that ends after the name shows.
INSTANTIATE_TEST_SUITE_P(
    StandardCodecs, MalformedInput,
    ::testing::Values(
        MalformedCase{"empty", Reader::value, {}}, MalformedCase{"unknown_type", Reader::value, {42}},
        MalformedCase{"int32_cut_short", Reader::value, {3, 1, 0}},
        MalformedCase{"int64_cut_short", Reader::value, {4, 1, 0, 0, 0, 0, 0, 0}},
        MalformedCase{"double_cut_short", Reader::value, {5, 0}},
        MalformedCase{"text_longer_than_message", Reader::value, {6, 5, 'a'}},
        MalformedCase{"size_without_end", Reader::value, {6, 0x80}},
        MalformedCase{"size_with_too_many_bytes", Reader::value, {6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        MalformedCase{"size_beyond_32_bits", Reader::value, {7, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}},
        MalformedCase{"list_claims_two_billion_items", Reader::value, {8, 0x80, 0x80, 0x80, 0x80, 0x08, 0}},
        MalformedCase{"map_missing_its_last_value", Reader::value, {9, 1, 0}},
        MalformedCase{"bytes_after_the_value", Reader::value, {0, 0}},
        MalformedCase{"text_not_utf8", Reader::value, {6, 2, 0xC3, 0x28}},
        MalformedCase{"text_overlong_utf8", Reader::value, {6, 2, 0xC0, 0xAF}},
        MalformedCase{"text_utf8_surrogate", Reader::value, {6, 3, 0xED, 0xA0, 0x80}},
        MalformedCase{"text_cut_inside_a_character", Reader::value, {6, 2, 0xE3, 0x81}},
        MalformedCase{"nested_too_deeply", Reader::value, nestedLists(StandardMessageCodec::maxDepth + 1)},
        MalformedCase{"nested_far_too_deeply", Reader::value, nestedLists(100000)},
        MalformedCase{"call_name_not_text", Reader::call, {3, 1, 0, 0, 0, 0}},
        MalformedCase{"call_without_arguments", Reader::call, {6, 1, 'a'}},
        MalformedCase{"call_with_extra_bytes", Reader::call, {6, 1, 'a', 0, 0}},
        MalformedCase{"empty_answer_to_decode", Reader::envelope, {}},
        MalformedCase{"answer_unknown_status", Reader::envelope, {2, 0}},
        MalformedCase{"answer_success_without_value", Reader::envelope, {0}},
        MalformedCase{"answer_error_code_not_text", Reader::envelope, {1, 0, 6, 0, 0}},
        MalformedCase{"answer_error_without_details", Reader::envelope, {1, 6, 1, 'c', 6, 1, 'm'}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ime_mode_switch
