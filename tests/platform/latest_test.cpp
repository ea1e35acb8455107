/*
 * Pins down a value stream that remembers its latest value: a new listener receives that one at
 * once and later additions as they come, with equal values passed on too.
 */
#include "platform/latest.h"

#include <vector>

#include <gtest/gtest.h>

namespace pos {
namespace {

TEST(Latest, ReplaysTheLatestValueToANewListener) {
    Latest<int> connection;
    std::vector<int> early;
    auto a = connection.listen([&](const int& v) { early.push_back(v); });
    EXPECT_TRUE(early.empty()) << "nothing to replay yet";

    connection.add(1);
    connection.add(2);
    std::vector<int> late;
    auto b = connection.listen([&](const int& v) { late.push_back(v); });
    connection.add(3);

    EXPECT_EQ(early, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(late, (std::vector<int>{2, 3}));
    EXPECT_EQ(connection.value(), 3);
}

TEST(Latest, RepeatsEqualValuesUnlikeAStateHolder) {
    Latest<int> subject(7);
    // The first 7 is the replay of the constructor's value, the second comes from add.
    std::vector<int> seen;
    auto sub = subject.listen([&](const int& v) { seen.push_back(v); });
    subject.add(7);
    EXPECT_EQ(seen, (std::vector<int>{7, 7}));
}

}  // namespace
}  // namespace pos
