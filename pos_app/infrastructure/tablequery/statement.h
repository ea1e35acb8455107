#pragma once

#include <string>
#include <vector>

#include "domain/core/json.h"

namespace pos {

// A statement text and its bound values. Values never enter the text: `bind`
// appends one and answers its placeholder, numbered across the statement.
struct Statement {
    std::string text;
    std::vector<Json> params;

    std::string bind(Json value) {
        params.push_back(std::move(value));
        // Appended, not "$" + text: GCC 12 at -O3 takes that for an overlapping copy (-Wrestrict).
        std::string placeholder = "$";
        placeholder += std::to_string(params.size());
        return placeholder;
    }

    bool empty() const { return text.empty(); }
    bool operator==(const Statement&) const = default;
};

}  // namespace pos
