#pragma once

#include <string>

namespace pos {

// The one sort column of a query.
struct OrderBuilder {
    std::string column;
    bool descending = false;

    std::string compile() const { return "ORDER BY " + column + (descending ? " DESC" : " ASC"); }
};

}  // namespace pos
