/*
 * Drives the navigation cubit's transitions by hand and compares what its listener heard with the
 * expected list, then checks the text forms of the states.
 */
#include "application/auth/auth_navigation_cubit.h"
#include "support/inline_dispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace pos {
namespace {

using Nav = AuthNavigationState;

TEST(AuthNavigationTransitions, EachTransitionPublishesOnlyAChangeOfState) {
    // The transitions that need no database: a cubit without services.
    auto worker = std::make_shared<StoreWorker>();
    // Null services are enough because none of the transitions below asks the register or the
    // preferences; resolveStartState() could not be tested this way.
    AuthNavigationCubit navigation(nullptr, nullptr, BackgroundCalls(worker, std::make_shared<InlineDispatcher>()));
    std::vector<Nav> seen;
    auto listener = navigation.listen([&](const AuthNavigation& n) { seen.push_back(n.shown); });
    EXPECT_EQ(navigation.state().shown, Nav::loadConfig);

    navigation.finishSetup();
    // The window is already at unAuthorized, so this call is silent. So is the show() of
    // authorized after finishOpening(), which has just led there: seven calls, five entries.
    navigation.finishSetup();
    navigation.show(Nav::opening);
    navigation.finishOpening();
    navigation.show(Nav::authorized);  // a login from the menu while the store is open
    navigation.show(Nav::unAuthorized);
    navigation.show(Nav::setupMode);

    EXPECT_EQ(seen,
              (std::vector<Nav>{Nav::unAuthorized, Nav::opening, Nav::authorized, Nav::unAuthorized, Nav::setupMode}));
}

TEST(AuthNavigationTransitions, TheTextFormNamesTheVariant) {
    const std::pair<Nav, const char*> cases[] = {
        {Nav::loadConfig, "AuthNavigationState.loadConfig()"},     {Nav::setupMode, "AuthNavigationState.setupMode()"},
        {Nav::unAuthorized, "AuthNavigationState.unAuthorized()"}, {Nav::opening, "AuthNavigationState.opening()"},
        {Nav::authorized, "AuthNavigationState.authorized()"},
    };
    for (const auto& [state, text] : cases) EXPECT_EQ(describe(state), text);
}

}  // namespace
}  // namespace pos
