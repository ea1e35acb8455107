#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "domain/core/json.h"

namespace pos {

// How deep the register lets outside JSON nest. Its own bodies and stored
// lists nest a few levels; a reply nested thousands deep is an attack, and the
// library's writer and copies recurse once per level.
inline constexpr std::size_t kJsonDepthLimit = 64;

// The deepest nesting of arrays and objects in a JSON text, found without
// decoding it and without recursion; texts inside quotes do not count.
// Counting stops at limit + 1.
std::size_t jsonTextDepth(std::string_view text, std::size_t limit = kJsonDepthLimit);

// The same for a decoded value, without recursion.
std::size_t jsonDepth(const Json& value, std::size_t limit = kJsonDepthLimit);

// Decodes `text`; a text that is not JSON, or nests deeper than `limit`,
// gives a discarded value.
Json parseJsonWithin(std::string_view text, std::size_t limit = kJsonDepthLimit);

// At most about `maxBytes` of a value's compact JSON text, for a log line:
// a longer text is cut at a character boundary and ends in "…". A value
// nested past the limit shows only that it was.
std::string jsonLogPrefix(const Json& value, std::size_t maxBytes);

// `text` cut to at most `maxBytes` without splitting a UTF-8 character;
// "…" marks a cut.
std::string utf8Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace pos
