/*
 * Finds the form of a locale name that the caller knows, trying the name as given, then with
 * separators and case unified, then the language alone. The caller's test decides, and the first
 * form it accepts is returned.
 */
#include "generated/locale_name.h"

#include <algorithm>
#include <cctype>

namespace pos {

namespace {

bool isSeparator(char c) { return c == '_' || c == '-'; }

}  // namespace

std::string LocaleName::canonicalized(std::string_view name) {
    // Names this short are returned as they are, even with a separator: "ja-x" stays, while
    // "ja-jp" becomes "ja_JP".
    if (name.size() <= 4) return std::string(name);
    const auto separator = std::find_if(name.begin(), name.end(), isSeparator);
    if (separator == name.end()) return std::string(name);
    std::string result(name.begin(), separator);
    result += '_';
    // Everything after the first separator is raised, a script too: "zh-Hant-tw" becomes
    // "zh_HANT_TW". The language keeps its case.
    for (auto it = separator + 1; it != name.end(); ++it) {
        // std::toupper is undefined for negative values other than EOF, which a plain char may
        // hold.
        const unsigned char c = static_cast<unsigned char>(*it);
        result += isSeparator(*it) ? '_' : static_cast<char>(std::toupper(c));
    }
    return result;
}

std::string LocaleName::languagePart(std::string_view name) {
    std::string result(name.begin(), std::find_if(name.begin(), name.end(), isSeparator));
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::optional<std::string> LocaleName::match(std::string_view name,
                                             const std::function<bool(const std::string&)>& isKnown) {
    for (std::string candidate : {std::string(name), canonicalized(name), languagePart(name)}) {
        if (isKnown(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace pos
