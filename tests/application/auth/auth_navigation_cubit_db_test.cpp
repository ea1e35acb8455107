#include "application/auth/auth_navigation_cubit.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "auth_db_fixture.h"

namespace pos {
namespace {

using Nav = AuthNavigationState;

class AuthNavigationCubitTest : public test::AuthDbTest {
protected:
    Nav initialize() {
        std::optional<Nav> answer;
        navigation->initialize([&](Nav n) { answer = n; }, [](std::exception_ptr e) { std::rethrow_exception(e); });
        EXPECT_TRUE(loop->runUntil([&] { return answer.has_value(); }));
        return answer.value_or(Nav::loadConfig);
    }
};

TEST_F(AuthNavigationCubitTest, InitializeAnswersByTheRegistersSetupAndEmitsNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Nav answer;
    };
    const Case cases[] = {
        {"no register row", [] {}, Nav::setupMode},
        {"a row not yet set up", [this] { registers().createIfNotExist(); }, Nav::setupMode},
        {"a register set up for a store", [this] { configureRegister(); }, Nav::unAuthorized},
    };
    recordStates();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(initialize(), c.answer);
    }
    EXPECT_EQ(navigation->state(), Nav::loadConfig);
    EXPECT_TRUE(navigationSeen.empty());
}

TEST_F(AuthNavigationCubitTest, AFailedQueryReachesTheCaller) {
    committed("ALTER TABLE pos RENAME TO pos_away");
    bool failed = false;
    navigation->initialize([](Nav) { ADD_FAILURE() << "answered"; }, [&](std::exception_ptr) { failed = true; });
    EXPECT_TRUE(loop->runUntil([&] { return failed; }));
}

}  // namespace
}  // namespace pos
