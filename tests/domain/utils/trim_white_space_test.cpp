#include "domain/utils/trim_white_space.h"

#include <gtest/gtest.h>

#include <string>

namespace pos {
namespace {

TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"4901234567894", "4901234567894"},
        {" \t4901234567894\r\n", "4901234567894"},
        // The ideographic space of a Japanese keyboard, a no-break space and a byte-order mark.
        {"\u3000ｱｲｽ\u3000", "ｱｲｽ"},
        {"\u00A0123\uFEFF", "123"},
        {"a b\u3000c", "a b\u3000c"},
        {" \u3000\t", ""},
        {"", ""},
        // A byte that is no UTF-8 is text, not white space.
        {" \xff ", "\xff"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(trimWhiteSpace(text), expected);
    }
}

}  // namespace
}  // namespace pos
