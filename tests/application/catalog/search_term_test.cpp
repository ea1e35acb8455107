/*
 * Checks how typed text becomes the form a search uses. For products the result is a column, code
 * or name, with the text to look for, a default SearchTerm, or an exception when the characters
 * are mixed; the widen flag is tried both ways. For members and stores the result is plain text,
 * and the two differ in how they treat half-width katakana.
 */
#include "application/catalog/search_term.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pos {
namespace {

using Column = SearchTerm::Column;

TEST(SearchTerm, ProductTermsAreRoutedByTheirCharacters) {
    struct Case {
        std::string term;
        std::optional<SearchTerm> widened;  // none: a mixed term
        std::optional<SearchTerm> asTyped;
    };
    // Full-width digits become ASCII digits under either flag, while half-width katakana changes
    // only when widened: "ｱ1" turns into "ア１", or stays "ｱ1". A widened voiced mark stays a
    // separate combining character, U+3099, so "ガ" as one code point would not match here.
    const Case cases[] = {
        {"4901", SearchTerm{Column::code, "4901"}, SearchTerm{Column::code, "4901"}},
        {"４９０１", SearchTerm{Column::code, "4901"}, SearchTerm{Column::code, "4901"}},
        {"アイス", SearchTerm{Column::name, "アイス"}, SearchTerm{Column::name, "アイス"}},
        {"ＡＢＣ", SearchTerm{Column::name, "ＡＢＣ"}, SearchTerm{Column::name, "ＡＢＣ"}},
        {"１２三", SearchTerm{Column::name, "１２三"}, SearchTerm{Column::name, "１２三"}},
        {"ｱｲｽ", SearchTerm{Column::name, "アイス"}, SearchTerm{Column::name, "ｱｲｽ"}},
        {"ｱ1", SearchTerm{Column::name, "ア１"}, SearchTerm{Column::name, "ｱ1"}},
        {"ｶﾞ%", SearchTerm{Column::name, "カ\u3099%"}, SearchTerm{Column::name, "ｶﾞ%"}},
        {"abc", SearchTerm{}, SearchTerm{}},
        {"49-01", SearchTerm{}, SearchTerm{}},
        {"%", SearchTerm{}, SearchTerm{}},
        {"水a", std::nullopt, std::nullopt},
        {"１2", std::nullopt, std::nullopt},
        {"ｱア", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        for (bool widen : {true, false}) {
            const auto& expected = widen ? c.widened : c.asTyped;
            if (expected) {
                EXPECT_EQ(SearchTerm::forProducts(c.term, widen), *expected);
            } else {
                try {
                    // Returning at all is the failure here; an exception of another type is not
                    // caught and fails the test as well.
                    SearchTerm::forProducts(c.term, widen);
                    ADD_FAILURE() << "routed";
                } catch (const MixedSearchTermException& e) {
                    // The message carries the term as typed, even when widening was asked for.
                    EXPECT_EQ(std::string(e.what()), "mixed cases: " + c.term);
                }
            }
        }
    }
}

TEST(SearchTerm, MemberAndStoreTermsTakeTheFormTheirColumnsAreStoredIn) {
    // Digits are narrowed only when the whole term allows it: "０９０" becomes "090", but "１２a" stays
    // as it is.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        // term, member form, store form
        {"０９０", "090", "090"},    {"ﾀﾅｶ", "タナカ", "ﾀﾅｶ"}, {"090-1234", "090-1234", "090-1234"},
        {"１２a", "１２a", "１２a"}, {"田中", "田中", "田中"}, {"%", "%", "%"},
    };
    for (const auto& [term, member, store] : cases) {
        SCOPED_TRACE(term);
        EXPECT_EQ(SearchTerm::forMembers(term), member);
        EXPECT_EQ(SearchTerm::forStores(term), store);
    }
}

}  // namespace
}  // namespace pos
