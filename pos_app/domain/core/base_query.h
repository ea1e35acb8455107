#pragma once

namespace pos {

// The base of every search-query record that a table passes to its row source.
struct BaseQuery {
    virtual ~BaseQuery() = default;
};

}  // namespace pos
