/*
 * Bounds the nesting of JSON before anything recursive touches it, and shortens values for
 * logging. Text is measured before it is parsed and a decoded value before it is dumped; both
 * measurements stop as soon as the limit is passed.
 */
#include "domain/core/json_limits.h"

#include <utility>
#include <vector>

namespace pos {

std::size_t jsonTextDepth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                // The character after a backslash is skipped, so an escaped quote does not end the
                // string.
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return limit + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored; the unsigned count would wrap
            // otherwise.
            --depth;
        }
    }
    return deepest;
}

std::size_t jsonDepth(const Json& value, std::size_t limit) {
    std::size_t deepest = 0;
    // An explicit stack replaces recursion. Each entry carries the number of containers around it,
    // so a scalar gives 0 and [[1]] gives 2.
    std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        if (!item->is_structured()) continue;
        if (depth + 1 > deepest) deepest = depth + 1;
        if (deepest > limit) return limit + 1;
        for (const auto& child : *item) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

Json parseJsonWithin(std::string_view text, std::size_t limit) {
    if (jsonTextDepth(text, limit) > limit) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

std::string utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[end] is the first byte dropped; while it is a continuation byte, the cut moves back.
    // "aé" cut at 2 bytes becomes "a…".
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "…";
}

std::string jsonLogPrefix(const Json& value, std::size_t maxBytes) {
    if (jsonDepth(value) > kJsonDepthLimit) return "<nested deeper than " + std::to_string(kJsonDepthLimit) + ">";
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    const auto dump = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
    if (!value.is_structured()) return utf8Prefix(dump(value), maxBytes);
    // Element by element, so a list of a million entries is not written whole.
    std::string text(1, value.is_array() ? '[' : '{');
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Past maxBytes the final cut is certain, so the bracket added below never makes a partial
        // list look complete.
        if (text.size() > maxBytes) break;
        if (!first) text += ',';
        first = false;
        if (value.is_object()) text += dump(Json(it.key())) + ':';
        text += dump(it.value());
    }
    text += value.is_array() ? ']' : '}';
    return utf8Prefix(text, maxBytes);
}

}  // namespace pos
