/*
 * Chooses the form in which a typed term is searched from the kinds of characters in it:
 * full-width digits become ASCII digits, and half-width text may be widened. Product terms are
 * also given a column, or refused with an exception when no route fits; member and store terms
 * that fit no rule are returned as typed.
 */
#include "application/catalog/search_term.h"

#include <algorithm>

#include "domain/utils/japan_text/convert_to_latin_digit.h"
#include "domain/utils/japan_text/half_width_to_full_width.h"
#include "domain/utils/japan_text/type_of_japanese.h"

namespace pos {

namespace {

// The test for emptiness is needed because all_of is true for an empty range.
bool asciiDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

SearchTerm SearchTerm::forProducts(std::string_view term, bool widenHalfWidth) {
    if (TypeOfJapanese::isAllFullWidth(term)) {
        if (TypeOfJapanese::isAllFullWidthDigit(term)) {
            return {Column::code, ConvertToLatinDigit::convertFullWidthDigitToLatinDigit(term)};
        }
        return {Column::name, std::string(term)};
    }
    // Pure ASCII must not count as half-width here: this test comes first, so a code such as
    // "4901" would be searched as a name.
    if (TypeOfJapanese::isAllHalfWidth(term)) {
        return {Column::name,
                widenHalfWidth ? HalfWidthToFullWidth::convertHalfWidthToFullWith(term) : std::string(term)};
    }
    if (TypeOfJapanese::isAllLatin(term)) {
        if (asciiDigits(term)) return {Column::code, std::string(term)};
        return {Column::none, {}};
    }
    throw MixedSearchTermException(std::string(term));
}

std::string SearchTerm::forMembers(std::string_view term) {
    if (TypeOfJapanese::isAllFullWidth(term) && TypeOfJapanese::isAllFullWidthDigit(term)) {
        return ConvertToLatinDigit::convertFullWidthDigitToLatinDigit(term);
    }
    if (TypeOfJapanese::isAllHalfWidth(term)) return HalfWidthToFullWidth::convertHalfWidthToFullWith(term);
    return std::string(term);
}

std::string SearchTerm::forStores(std::string_view term) {
    // "１２" becomes "12"; unlike in forMembers, half-width text is not widened.
    if (TypeOfJapanese::isAllFullWidthDigit(term)) return ConvertToLatinDigit::convertFullWidthDigitToLatinDigit(term);
    return std::string(term);
}

}  // namespace pos
