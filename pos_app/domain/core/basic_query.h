#pragma once

#include <optional>
#include <string>

#include "domain/core/base_query.h"

namespace pos {

// The search criteria of the product and customer tables; no term means no filter.
struct BasicQuery : BaseQuery {
    std::optional<std::string> searchTerm;

    BasicQuery() = default;
    explicit BasicQuery(std::optional<std::string> term) : searchTerm(std::move(term)) {}

    bool operator==(const BasicQuery& other) const { return searchTerm == other.searchTerm; }
    // "BasicQuery{searchTerm: <term>}", with "null" for no term.
    std::string toString() const { return "BasicQuery{searchTerm: " + searchTerm.value_or("null") + "}"; }
};

}  // namespace pos
