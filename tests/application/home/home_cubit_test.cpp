/*
 * Records what a HomeCubit publishes to a listener, in order, then checks the text and equality of
 * HomeState values.
 */
#include "application/home/home_cubit.h"

#include <gtest/gtest.h>

#include <vector>

namespace pos {
namespace {

TEST(HomeCubit, HasItsContentAtOnceAndAReloadPassesThroughLoading) {
    HomeCubit home;
    EXPECT_EQ(home.state(), HomeState::data()) << "the first screen built already sees data";
    std::vector<HomeState> seen;
    Subscription listening = home.listen([&](const HomeState& s) { seen.push_back(s); });
    home.reloadUser();
    EXPECT_EQ(seen, (std::vector<HomeState>{HomeState::loading(), HomeState::data()}));
    // Drops the reload's two states, so the check below sees only what fetchDefaultData publishes.
    seen.clear();
    home.fetchDefaultData();
    EXPECT_TRUE(seen.empty()) << "an equal state is not published again";
}

TEST(HomeState, TextForms) {
    EXPECT_EQ(HomeState::loading().describe(), "HomeState.loading()");
    EXPECT_EQ(HomeState::data().describe(), "HomeState()");
    EXPECT_EQ(HomeState::error("error").describe(), "HomeState.error(error: error)");
    // Two errors with different texts are different states.
    EXPECT_NE(HomeState::error("a"), HomeState::error("b"));
}

}  // namespace
}  // namespace pos
