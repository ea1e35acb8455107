#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pos {

// A product search term whose characters mix widths in a way no route takes
// ("水a": a kanji and an ASCII letter).
class MixedSearchTermException : public std::runtime_error {
public:
    explicit MixedSearchTermException(const std::string& term) : std::runtime_error("mixed cases: " + term) {}
};

// Where a typed search term is looked for, and in which form: codes are
// stored in ASCII digits, names in full width.
struct SearchTerm {
    enum class Column { none, code, name };

    Column column = Column::none;
    std::string text;

    // The product searches' routing, by the characters of the term:
    //  - no ASCII and no half-width kana: all full-width digits are a code (in
    //    ASCII digits), anything else a name as typed;
    //  - ASCII and half-width kana with at least one kana: a name, widened to
    //    full width when `widenHalfWidth`;
    //  - ASCII digits only: a code as typed; other ASCII finds nothing;
    //  - anything else: MixedSearchTermException.
    static SearchTerm forProducts(std::string_view term, bool widenHalfWidth);

    // The member search's form of a term: full-width digits as ASCII digits,
    // half-width text widened, anything else as typed.
    static std::string forMembers(std::string_view term);

    // The store search's form of a term: full-width digits as ASCII digits,
    // anything else as typed.
    static std::string forStores(std::string_view term);

    bool operator==(const SearchTerm&) const = default;
};

}  // namespace pos
