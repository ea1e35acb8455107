/*
 * Turns a list of texts into a JSON string value holding the array's text, and back. Reading takes
 * either that text or an array already decoded, checks its nesting depth, then yields one string
 * per element in order. Both directions leave a line in the domain log, cut to a byte limit. A
 * value that does not read ends in RecordFormatError or RecordTypeError, and the message names the
 * key.
 */
#include "domain/dtos/text_to_list_string_converter.h"

#include "domain/core/domain_log.h"
#include "domain/core/json_limits.h"
#include "domain/core/record_errors.h"

namespace pos {
namespace {

// A stored list is flat; its elements may be small lists of their own.
constexpr std::size_t kListDepthLimit = 16;
constexpr std::size_t kLoggedBytes = 512;

[[noreturn]] void tooDeep(std::string_view key) {
    throw RecordFormatError("format error: \"" + std::string(key) + "\" holds a list nested deeper than " +
                            std::to_string(kListDepthLimit) + " levels");
}

}  // namespace

std::vector<std::string> TextToListStringConverter::read(const Json& v, std::string_view key) const {
    Json decoded;
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        // The depth is measured on the raw text, so a list nested too deep is refused before
        // parsing builds a tree of it; 16 levels pass, 17 do not.
        if (jsonTextDepth(text, kListDepthLimit) > kListDepthLimit) tooDeep(key);
        // With exceptions switched off, malformed text gives a discarded value, which the check
        // below turns into an error naming the key.
        decoded = Json::parse(text, nullptr, false);
        if (decoded.is_discarded()) {
            // The replace handler matters here: a plain dump throws on bytes that are not UTF-8,
            // which would hide this error.
            throw RecordFormatError("format error: \"" + std::string(key) + "\" holds " +
                                    utf8Prefix(v.dump(-1, ' ', false, Json::error_handler_t::replace), kLoggedBytes) +
                                    ", not a JSON list");
        }
    } else if (v.is_array()) {
        if (jsonDepth(v, kListDepthLimit) > kListDepthLimit) tooDeep(key);
        decoded = v;
    } else {
        throw RecordTypeError("type error: \"" + std::string(key) + "\" expects a JSON list text, found " +
                              v.type_name());
    }
    domainLog("list read from \"" + std::string(key) + "\": " + jsonLogPrefix(decoded, kLoggedBytes));
    // Text such as "5" or "{}" parses well without being a list, so the type is tested after
    // decoding.
    if (!decoded.is_array()) {
        throw RecordTypeError("type error: \"" + std::string(key) + "\" holds " + jsonLogPrefix(decoded, kLoggedBytes) +
                              ", not a list");
    }
    std::vector<std::string> values;
    values.reserve(decoded.size());
    // Elements that are not strings become their JSON text: [1,"a",null] reads as "1", "a" and
    // "null", and writing these back gives three strings.
    for (const auto& item : decoded) values.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    return values;
}

Json TextToListStringConverter::write(const std::vector<std::string>& values) const {
    const std::string text = Json(values).dump();
    domainLog("list written: " + utf8Prefix(text, kLoggedBytes));
    return text;
}

}  // namespace pos
