/*
 * Checks how the window's first state is chosen from the register's row and how the end of that
 * choice reaches listeners. The fixture listens to the navigation cubit and tells one end from the
 * next by its serial. resolve() starts a choice and then settles the worker and the loop, so a
 * test can read the results straight afterwards.
 */
#include "application/auth/auth_navigation_cubit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "auth_db_fixture.h"
#include "generated/s.h"

namespace pos {
namespace {

using Nav = AuthNavigationState;

class AuthNavigationCubitTest : public test::AuthDbTest {
protected:
    // Every end of a choice of the first state, as published.
    std::vector<AuthNavigation> ends;
    Subscription endsListener;

    void SetUp() override {
        AuthDbTest::SetUp();
        endsListener = navigation->listen([this](const AuthNavigation& s) {
            // Publications that only move the window are skipped. After two choices, a show()
            // still carries the second one's serial and adds nothing, while the next choice brings
            // a new serial and is kept.
            if (s.start.serial != (ends.empty() ? 0 : ends.back().start.serial)) ends.push_back(s);
        });
    }

    void resolve() {
        navigation->resolveStartState();
        settle();
    }
};

TEST_F(AuthNavigationCubitTest, TheStateWithoutLoginFollowsTheRegistersSetupAndEmitsNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Nav answer;
    };
    // The cases share one database and run in this order: the row made for the second is still
    // there when the third sets the register up.
    const Case cases[] = {
        {"no register row", [] {}, Nav::setupMode},
        {"a row not yet set up", [this] { registers().createIfNotExist(); }, Nav::setupMode},
        {"a register set up for a store", [this] { configureRegister(); }, Nav::unAuthorized},
    };
    recordStates();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(AuthNavigationCubit::stateWithoutLogin(registers()), c.answer);
    }
    EXPECT_EQ(navigation->state().shown, Nav::loadConfig);
    EXPECT_TRUE(navigationSeen.empty());
}

TEST_F(AuthNavigationCubitTest, AFailedQueryReachesTheState) {
    committed("ALTER TABLE pos RENAME TO pos_away");
    resolve();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends.back().start.failure, S::current().err_com_007());
    EXPECT_EQ(ends.back().shown, Nav::loadConfig) << "the splash page stays for its retry";
    EXPECT_EQ(navigation->state(), ends.back());
}

// A splash page acts on each end it hears: every end must be published, and
// only once, whether it fails like the one before or leaves the window where
// it was.
TEST_F(AuthNavigationCubitTest, EachEndOfTheChoiceIsPublishedOnce) {
    // The register is set up while its table is still there, so that the later choice, with the
    // table back, can end in unAuthorized.
    configureRegister();
    committed("ALTER TABLE pos RENAME TO pos_away");
    resolve();
    resolve();
    ASSERT_EQ(ends.size(), 2u) << "a retry that fails alike is heard again";
    EXPECT_EQ(ends[1].start.failure, ends[0].start.failure);
    EXPECT_EQ(ends[1].start.serial, ends[0].start.serial + 1);

    committed("ALTER TABLE pos_away RENAME TO pos");
    navigation->show(Nav::unAuthorized);  // as the start-up's logout leaves it
    resolve();
    ASSERT_EQ(ends.size(), 3u) << "the window stays, the end is heard all the same";
    EXPECT_EQ(ends[2].shown, Nav::unAuthorized);
    EXPECT_FALSE(ends[2].start.failed());

    int published = 0;
    // The list of ends would hide a second publication with the same serial, so this listener
    // counts every publication from here on.
    const Subscription counted = navigation->listen([&published](const AuthNavigation&) { ++published; });
    resolve();
    EXPECT_EQ(ends.size(), 4u);
    EXPECT_EQ(published, 1) << "one end, one publication";
}

}  // namespace
}  // namespace pos
