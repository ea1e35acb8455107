#include "startup/program_version.h"

#include <gtest/gtest.h>

namespace pos {
namespace {

TEST(ProgramVersion, ComparesVersionsAsReleasesAreNumbered) {
    struct Case {
        const char* older;
        const char* newer;
    };
    const Case cases[] = {
        {"1.0.0", "1.0.1"},
        {"1.9", "1.10"},   // numbers, not texts
        {"1.0.9", "1.1"},  // the first difference decides
        {"2", "10"},
        {"1.0", "1.0.0.1"},  // more numbers that are not zero
        {"1.0beta", "1.0"},  // a pre-release before its release
        {"1.0-rc1", "1.0"},
        {"1.0a", "1.0b"},
        {"1.0rc1", "1.0rc2"},
        {"1.0.beta", "1.0.1"},                             // a number above text
        {"99999999999999999998", "99999999999999999999"},  // beyond any integer type
        {"", "0.1"},
    };
    for (const auto& c : cases) {
        EXPECT_LT(ProgramVersion::compare(c.older, c.newer), 0) << c.older << " < " << c.newer;
        EXPECT_GT(ProgramVersion::compare(c.newer, c.older), 0) << c.newer << " > " << c.older;
    }
}

TEST(ProgramVersion, SpellingsOfOneVersionAreEqual) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.0", "1.0.0"}, {"1.02", "1.2"}, {"1-0", "1.0"}, {"1.0RC1", "1.0rc1"}, {"1.0.0", "1.0.0"}};
    for (const auto& [a, b] : cases) {
        EXPECT_EQ(ProgramVersion::compare(a, b), 0) << a << " = " << b;
        EXPECT_EQ(ProgramVersion::compare(b, a), 0) << b << " = " << a;
    }
}

}  // namespace
}  // namespace pos
