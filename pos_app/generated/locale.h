#pragma once

#include <optional>
#include <string>

namespace pos {

// A display locale as the screens hand it over: a language code with an optional
// script and country, e.g. {"ja", {}, "JP"}.
struct Locale {
    std::string languageCode;
    std::optional<std::string> scriptCode;
    std::optional<std::string> countryCode;

    // Language, script and country where present, joined by "_": "ja_JP".
    std::string toString() const {
        std::string name = languageCode;
        if (scriptCode) name += "_" + *scriptCode;
        if (countryCode) name += "_" + *countryCode;
        return name;
    }

    bool operator==(const Locale&) const = default;
};

}  // namespace pos
