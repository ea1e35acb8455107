#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "domain/core/json.h"

namespace pos {

// A list of texts kept as the text of a JSON array.
struct TextToListStringConverter {
    std::vector<std::string> read(const Json& v, std::string_view key) const;
    Json write(const std::vector<std::string>& values) const;
};

// The same, where an absent or null value reads as the empty list.
struct TextToListStringOrEmptyConverter {
    std::vector<std::string> read(const Json& v, std::string_view key) const {
        if (v.is_null()) return {};
        return TextToListStringConverter{}.read(v, key);
    }
    Json write(const std::vector<std::string>& values) const { return TextToListStringConverter{}.write(values); }
};

}  // namespace pos
