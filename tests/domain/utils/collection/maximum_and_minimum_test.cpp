/*
 * Checks that the largest element is picked by a caller's comparison function, that the first one
 * wins a tie, and that an empty list gives no result.
 */
#include "domain/utils/collection/maximum_and_minimum.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace pos {
namespace {

using Priced = std::pair<std::string, int>;

// Positive when `a` is dearer, zero on a tie; the subtraction cannot overflow with prices this
// small.
int byPrice(const Priced& a, const Priced& b) { return a.second - b.second; }

TEST(MaximumAndMinimum, FindMaxByKeepsTheFirstOfTheLargest) {
    struct Case {
        const char* name;
        std::vector<Priced> list;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, std::nullopt},
        {"one", {{"a", 1}}, "a"},
        {"largest in the middle", {{"a", 1}, {"b", 5}, {"c", 3}}, "b"},
        {"ties keep the first", {{"a", 2}, {"b", 7}, {"c", 7}, {"d", 7}}, "b"},
        {"all equal", {{"a", 0}, {"b", 0}}, "a"},
        {"largest last", {{"a", -3}, {"b", -1}}, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = MaximumAndMinimum::findMaxBy(c.list, byPrice);
        // Comparing names rather than prices tells tied elements apart: b, c and d all cost 7, and
        // only b is right.
        EXPECT_EQ(found ? std::optional(found->first) : std::nullopt, c.expected);
    }
}

}  // namespace
}  // namespace pos
