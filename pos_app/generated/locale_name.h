#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pos {

// Locale names as the message catalogs are registered under them ("ja", "en_US").
class LocaleName {
public:
    // The language part, "_", then the rest in capitals ("ja-jp" -> "ja_JP");
    // a name of at most four characters, or one without a separator, is kept.
    static std::string canonicalized(std::string_view name);

    // The part before the first "_" or "-", in lower case ("ja_JP" -> "ja").
    static std::string languagePart(std::string_view name);

    // The first of the name itself, its canonical form and its language part that
    // `isKnown` accepts; none when it accepts none of them.
    static std::optional<std::string> match(std::string_view name,
                                            const std::function<bool(const std::string&)>& isKnown);
};

}  // namespace pos
