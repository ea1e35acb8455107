/*
 * Drives logins, logouts, resets and start-ups of the auth cubit against a database and compares
 * the published states, the window, the saved login and the register's rows. The calls return
 * before their work is done, so a test notes a counter in the state's outcomes, makes the call and
 * runs the loop until the counter moves, or settles the loop. What authSeen and navigationSeen
 * hold depends on when recordStates was called and when the lists were last cleared. Cases inside
 * one test share a database, and often a cubit, so their order matters.
 */
#include "application/auth/auth_cubit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "auth_db_fixture.h"
#include "generated/s.h"
#include "platform/write_key.h"
#include "support/log_capture.h"

namespace pos {
namespace {

using Nav = AuthNavigationState;

// Turns the asynchronous login and logout into calls that wait for their end, and collects notices
// from the moment of set-up. Tests that need two calls to overlap go to auth directly instead.
class AuthCubitTest : public test::AuthDbTest {
protected:
    // The user the login answers in the state once it has ended.
    std::optional<UserDto> login(const std::string& code, LoginPurpose purpose = LoginPurpose::registerToSell) {
        // The counter runs on from one login to the next, so its value before the call is needed
        // to recognise this login's end. From 1, the loop runs until it reads 2, and a jump to 3
        // fails the check below.
        const int before = auth->state().outcomes().loginsEnded;
        auth->login(code, purpose);
        EXPECT_TRUE(loop->runUntil([&] { return auth->state().outcomes().loginsEnded > before; }));
        EXPECT_EQ(auth->state().outcomes().loginsEnded, before + 1);
        return answered(auth->state());
    }
    // Copies the user out, so that the answer does not depend on the state that is replaced by the
    // next publish. The null pointer of a refused login becomes an empty optional.
    static std::optional<UserDto> answered(const AuthState& state) {
        const auto& user = state.outcomes().loggedIn;
        return user ? std::optional<UserDto>(*user) : std::nullopt;
    }

    // Returns for a refused logout as well, since that also raises logoutsEnded; the caller has to
    // look at the notices or at isAuthorized to tell the two apart.
    void logout() {
        const int before = auth->state().outcomes().logoutsEnded;
        auth->logout();
        EXPECT_TRUE(loop->runUntil([&] { return auth->state().outcomes().logoutsEnded > before; }));
        EXPECT_EQ(auth->state().outcomes().logoutsEnded, before + 1);
    }

    // The outcomes of now with one more logout ended.
    AuthOutcomes withLogoutEnded() const {
        // Has to be called before the logout, as it adds one to the counter of that moment. The
        // other outcomes are carried over, which is what a logout without a notice should leave.
        AuthOutcomes outcomes = auth->state().outcomes();
        ++outcomes.logoutsEnded;
        return outcomes;
    }

    // A held cart of a register; answers its id.
    int64_t holdCart(const std::string& posId) {
        return committed("INSERT INTO reserved (cashier_id, pos_id) VALUES (1, '" + posId + "') RETURNING id")[0]["id"]
            .get<int64_t>();
    }
    std::vector<int64_t> heldCartIds() {
        std::vector<int64_t> ids;
        // Sorting by id makes the list comparable with a literal one, and makes back() the cart
        // with the highest id.
        for (const auto& row : committed("SELECT id FROM reserved ORDER BY id"))
            ids.push_back(row["id"].get<int64_t>());
        return ids;
    }

    // The base goes first, because listenForNotices subscribes to the cubit in auth.
    void SetUp() override {
        AuthDbTest::SetUp();
        listenForNotices();
    }
    // Every notice posted in a published state, each taken when its count is new.
    void listenForNotices() {
        // The subscription belongs to the cubit that auth holds now: a test that replaces auth
        // must call this again to hear the new one. Starting seen at the present count leaves out
        // earlier notices, and mutable lets the callback move it forward.
        noticeListener =
            auth->listen([this, seen = auth->state().outcomes().noticesPosted](const AuthState& s) mutable {
                // Later states still carry the last notice, so its text cannot show whether it is
                // new. With seen at 1, states counting 1, 2 and 2 add one entry.
                if (s.outcomes().noticesPosted == seen) return;
                EXPECT_EQ(s.outcomes().noticesPosted, seen + 1) << "one notice at a time";
                seen = s.outcomes().noticesPosted;
                notices.push_back(s.outcomes().notice);
            });
    }

    std::vector<std::string> notices;
    // Members are destroyed in reverse order, so declaring this after notices ends the
    // subscription before the vector that its callback fills.
    Subscription noticeListener;
};

TEST_F(AuthCubitTest, ALoginRecordsTheUserThenSavesTheLoginAndMovesTheWindow) {
    struct Case {
        const char* name;
        const std::string& code;
        LoginPurpose purpose;
        int64_t userId;
        Nav window;
    };
    const Case cases[] = {
        {"register to sell", test::kCashierCode, LoginPurpose::registerToSell, 1, Nav::authorized},
        {"store opening", test::kCashierCode, LoginPurpose::openingProcess, 1, Nav::opening},
        {"settings, with the role", test::kManagerCode, LoginPurpose::settings, 2, Nav::authorized},
    };
    configureRegister();
    // A running total over the cases: there is one activity log, and each login adds a link to it,
    // giving 1, 2 and 3.
    int64_t links = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each login a later start than the one before it, which the ORDER BY below relies
        // on to find this case's link.
        clock->advance(std::chrono::minutes(1));
        auth = makeAuthCubit();
        // Done before the lists are cleared, so that this move is not counted as the login's.
        // Recording starts last, because the cubit is new and has to be listened to afresh.
        navigation->show(Nav::unAuthorized);
        navigationSeen.clear();
        authSeen.clear();
        recordStates();

        const auto user = login(c.code, c.purpose);

        ASSERT_TRUE(user.has_value());
        EXPECT_EQ(user->id(), c.userId);
        // Two states make up a successful login: loading, which holds the code and no user, and
        // the end, which holds the user and has dropped the code.
        ASSERT_EQ(authSeen.size(), 2u);
        EXPECT_TRUE(authSeen[0].flags().isLoading);
        EXPECT_EQ(authSeen[0].flags().barCode, c.code);
        EXPECT_FALSE(authSeen[0].isAuthorized());
        const AuthState& last = authSeen[1];
        ASSERT_TRUE(last.isAuthorized());
        EXPECT_EQ(last.user()->id(), c.userId);
        EXPECT_TRUE(last.flags().next);
        EXPECT_FALSE(last.flags().isLoading || last.flags().isFailure);
        EXPECT_EQ(last.flags().barCode, std::nullopt);
        EXPECT_EQ(navigationSeen, std::vector<Nav>{c.window});

        EXPECT_EQ(local->getAuthenticationDto(), (AuthenticationDto{c.code, c.code}));
        EXPECT_EQ(loginTokens->current(), (AuthenticationDto{c.code, c.code}));
        EXPECT_EQ(registerRow()["user_id"], c.userId);
        EXPECT_EQ(count("activity_logs"), 1) << "one log for the session";
        EXPECT_EQ(count("activity_log_user_links"), ++links) << "each login a working period of its own";
        // A period without an end is still open. Taking the latest start picks this case's link
        // even if links of earlier cases are open too.
        const auto newest = committed(
            "SELECT user_id, store_id FROM activity_log_user_links WHERE end_working_time IS NULL"
            " ORDER BY start_working_time DESC LIMIT 1");
        ASSERT_EQ(newest.size(), 1u);
        EXPECT_EQ(newest[0]["user_id"], c.userId);
        EXPECT_EQ(newest[0]["store_id"], 1);
    }
    EXPECT_EQ(count("activity_log_user_links"), 3);
}

// Runs six refusals in two languages and checks the storage once at the end, so a write by any of
// the twelve attempts would show there.
TEST_F(AuthCubitTest, AStaffCodeThatIsRefusedShowsItsMessageAndStoresNothing) {
    struct Case {
        const char* name;
        std::string code;
        LoginPurpose purpose;
        // A function, because the text depends on the language loaded when it is called. The table
        // is built before S::load runs, so a stored string would keep the language of that moment.
        std::function<std::string()> message;
    };
    constexpr auto sell = LoginPurpose::registerToSell;
    const Case cases[] = {
        {"14 characters", "70000000000000", sell, [] { return S::current().err_pos_004(); }},
        {"16 characters", "7000000000000011", sell, [] { return S::current().err_pos_004(); }},
        {"empty", "", sell, [] { return S::current().err_pos_004(); }},
        {"nobody's", test::kUnknownCode, sell, [] { return S::current().err_pos_005(); }},
        {"blocked", test::kBlockedCode, sell, [] { return S::current().err_pos_003(); }},
        {"settings without the role", test::kCashierCode, LoginPurpose::settings,
         [] { return S::current().err_pos_008(); }},
    };
    configureRegister();
    // Gives the check at the end something to lose: without a cached configuration, the test could
    // not show that a refusal leaves it alone.
    cacheConfiguration();
    navigation->show(Nav::unAuthorized);
    recordStates();
    for (const auto* language : {"en", "ja"}) {
        S::load(Locale{language, {}, {}});
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.name);
            EXPECT_EQ(login(c.code, c.purpose), std::nullopt);
            const AuthState& state = auth->state();
            EXPECT_FALSE(state.isAuthorized());
            EXPECT_TRUE(state.flags().isFailure);
            EXPECT_FALSE(state.flags().isLoading);
            // A refused login keeps the code in the state, where a successful one drops it.
            EXPECT_EQ(state.flags().barCode, c.code);
            EXPECT_EQ(state.flags().errorValue, c.message());
        }
    }
    // The loop ends with Japanese loaded. The literal shows that the language really changed,
    // which comparing S::current() with itself could not.
    EXPECT_EQ(S::current().err_pos_008(), "アカウントは権限がありません");
    EXPECT_TRUE(navigationSeen.empty());
    EXPECT_FALSE(local->isAuthorized());
    EXPECT_EQ(loginTokens->current(), std::nullopt);
    EXPECT_TRUE(preferences->containsKey(LocalService::kEnvKey)) << "the cached configuration stays";
    EXPECT_TRUE(registerRow()["user_id"].is_null());
    EXPECT_EQ(count("activity_logs"), 0);
    EXPECT_EQ(count("activity_log_user_links"), 0);
}

// The cases run in order on one database: the first needs a register without a row, the second
// creates that row, and the third configures the register and then takes its table away.
TEST_F(AuthCubitTest, ALoginThatFailsAfterTheStaffCheckSavesNoLoginAndShowsTheMessageOfItsKind) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool userRecorded;  // what was written before the failure stays
        // Chooses the expected message: err_com_007 when the database refuses, the general error
        // for the other two cases.
        bool databaseFailed;
    };
    const Case cases[] = {
        {"no register row", [] {}, false, false},
        {"a register without a store", [this] { registers().createIfNotExist(); }, true, false},
        // Last: the register's table stays away.
        {"the database refuses the register's row",
         [this] {
             configureRegister();
             committed("ALTER TABLE pos RENAME TO pos_away");
         },
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        auth = makeAuthCubit();
        navigation->show(Nav::unAuthorized);
        navigationSeen.clear();
        recordStates();
        // Starts before the login and ends with the case, so the search for the staff code covers
        // what this attempt logged.
        test::LogCapture log;

        EXPECT_EQ(login(test::kCashierCode), std::nullopt);

        const AuthState& state = auth->state();
        EXPECT_FALSE(state.isAuthorized());
        EXPECT_TRUE(state.flags().isFailure);
        EXPECT_FALSE(state.flags().isLoading);
        EXPECT_EQ(state.flags().errorValue,
                  c.databaseFailed ? S::current().err_com_007() : S::current().general_error_message())
            << "never the code itself";
        EXPECT_TRUE(navigationSeen.empty()) << "the window stays where it was";
        EXPECT_FALSE(local->isAuthorized());
        EXPECT_EQ(loginTokens->current(), std::nullopt);
        EXPECT_EQ(log.text().find(test::kCashierCode), std::string::npos);
        // Without a store, the login stops after the user has been written to the register's row,
        // and that write is not taken back. The row is not read in the last case, whose table is
        // away.
        if (c.userRecorded) {
            EXPECT_EQ(registerRow()["user_id"], 1);
        }
    }
}

TEST_F(AuthCubitTest, AFailureIsClearedOnceAndTheRestOfTheStateKept) {
    configureRegister();
    login(test::kBlockedCode);
    // Recording starts after the refused login, so authSeen holds just what the two resets
    // publish. A reset lowers isFailure alone: the code and the message stay in the state.
    recordStates();

    auth->resetFailure();
    auth->resetFailure();

    ASSERT_EQ(authSeen.size(), 1u) << "a state that is not failing is not published again";
    EXPECT_FALSE(authSeen[0].flags().isFailure);
    EXPECT_EQ(authSeen[0].flags().barCode, test::kBlockedCode);
    EXPECT_EQ(authSeen[0].flags().errorValue, S::current().err_pos_003());

    // A later attempt starts from there and succeeds.
    ASSERT_TRUE(login(test::kCashierCode).has_value());
    EXPECT_TRUE(auth->state().isAuthorized());
}

TEST_F(AuthCubitTest, ASecondLoginWhileOneRunsStartsNothing) {
    configureRegister();
    recordStates();
    // Calls auth directly, since the login helper would wait for the end and leave nothing for the
    // second call to overlap with.
    auth->login(test::kCashierCode, LoginPurpose::registerToSell);
    ASSERT_EQ(authSeen.size(), 1u) << "the first one is loading";
    // Kept as a copy to compare with after the second call: the state must not take over anything
    // from it, such as the manager's code.
    const AuthState loading = auth->state();
    auth->login(test::kManagerCode, LoginPurpose::registerToSell);
    EXPECT_EQ(authSeen.size(), 1u) << "the second one publishes nothing";
    EXPECT_EQ(auth->state(), loading);
    settle();

    std::vector<std::optional<UserDto>> answers;
    for (const AuthState& state : authSeen) {
        // Leaves out the loading state, whose count is still 0. What remains was published at an
        // end or after it, so counts of 0 and 1 give one answer.
        if (state.outcomes().loginsEnded > 0) answers.push_back(answered(state));
    }
    ASSERT_EQ(answers.size(), 1u) << "one login ended, once";
    EXPECT_EQ(auth->state().outcomes().loginsEnded, 1);
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(answers[0]->id(), 1);
    EXPECT_EQ(count("activity_log_user_links"), 1);
}

TEST_F(AuthCubitTest, AResetAskedForWhileALoginIsOnItsWayComesAfterIt) {
    configureRegister();
    recordStates();
    auth->login(test::kCashierCode, LoginPurpose::registerToSell);
    // Asked for before the loop has run, so the login is still under way. With nothing running, a
    // reset moves the window inside the call; here it waits, and navigationSeen shows the login's
    // window first.
    auth->reset();
    settle();

    const AuthOutcomes& outcomes = auth->state().outcomes();
    EXPECT_EQ(outcomes.loginsEnded, 1);
    ASSERT_NE(outcomes.loggedIn, nullptr) << "the login ran to its end";
    EXPECT_EQ(navigationSeen, (std::vector<Nav>{Nav::authorized, Nav::setupMode})) << "the reset has the last word";
    // The counters must survive a reset. If they fell back, a listener such as the one in
    // listenForNotices, which compares with the last count it saw, would take the drop for a new
    // notice.
    EXPECT_EQ(auth->state(), AuthState::unAuthorized().withOutcomes(outcomes)) << "the reset keeps the outcomes";
    EXPECT_FALSE(local->isAuthorized());
    EXPECT_EQ(loginTokens->current(), std::nullopt);
    EXPECT_FALSE(registers().inSession());
}

TEST_F(AuthCubitTest, ALoginWhoseResultCannotBeShownFailsWithTheGeneralErrorAndTheNextOneRuns) {
    configureRegister();
    bool breakTheWindow = true;
    const Subscription window = navigation->listen([&breakTheWindow](const AuthNavigation&) {
        // std::exchange answers the old value and stores false, so the first window move throws
        // and later ones pass. The second login can therefore run with this listener still in
        // place.
        if (std::exchange(breakTheWindow, false)) throw std::runtime_error("the window could not move");
    });

    EXPECT_EQ(login(test::kCashierCode), std::nullopt);
    EXPECT_TRUE(auth->state().flags().isFailure);
    // The error strikes after the loading state was published, so another state has to end the
    // loading. Left loading, the cubit would start nothing at the next login.
    EXPECT_FALSE(auth->state().flags().isLoading) << "the spinner goes";
    EXPECT_EQ(auth->state().flags().errorValue, S::current().general_error_message());

    const auto user = login(test::kCashierCode);
    ASSERT_TRUE(user.has_value());
    EXPECT_TRUE(auth->state().isAuthorized());
    EXPECT_EQ(navigation->state().shown, Nav::authorized);
}

TEST_F(AuthCubitTest, StaffCodesReachNeitherTheLogNorTheStatesText) {
    configureRegister();
    test::LogCapture log;
    recordStates();
    // Covers four paths with one log: a blocked code, a cashier without the role for the settings,
    // a login that succeeds and a logout.
    login(test::kBlockedCode);
    login(test::kCashierCode, LoginPurpose::settings);
    login(test::kCashierCode);
    logout();

    const std::string text = log.text();
    // Proves first that the capture works and that the login was logged by user id. With an empty
    // log, the searches below would pass without showing anything.
    EXPECT_NE(text.find("login: user 1 logged in"), std::string::npos) << text;
    for (const auto& code : {test::kCashierCode, test::kBlockedCode}) {
        EXPECT_EQ(text.find(code), std::string::npos) << code;
        // Loading and refused states do hold the code in barCode, so this shows that describe()
        // leaves it out.
        for (const auto& state : authSeen) EXPECT_EQ(state.describe().find(code), std::string::npos);
    }
}

TEST_F(AuthCubitTest, LogoutThrowsAwayTheNewestHeldCartEndsTheSessionAndKeepsTheCachedConfiguration) {
    const std::string posId = configureRegister();
    const std::string otherRegister = "0e000000-0000-4000-8000-00000000000e";
    // Of the three carts held here, the last one may go: it is this register's newest, while the
    // first is its older one and the second belongs to another register.
    const int64_t older = holdCart(posId);
    const int64_t others = holdCart(otherRegister);
    holdCart(posId);
    ASSERT_TRUE(login(test::kCashierCode).has_value());
    openSession();
    cacheConfiguration();
    recordStates();
    // Taken between the login and the logout, so the expected state has loginsEnded as the login
    // left it and logoutsEnded one higher.
    const AuthOutcomes ended = withLogoutEnded();

    logout();

    EXPECT_EQ(heldCartIds(), (std::vector<int64_t>{older, others}));
    EXPECT_FALSE(local->isAuthorized());
    EXPECT_TRUE(preferences->containsKey(LocalService::kEnvKey)) << "a vault outage tomorrow still starts";
    EXPECT_EQ(loginTokens->current(), std::nullopt);
    // The register's row outlives the logout; its session columns are null.
    const Json row = registerRow();
    EXPECT_TRUE(row["user_id"].is_null());
    EXPECT_TRUE(row["exchange_money"].is_null());
    EXPECT_TRUE(row["opening"].is_null());
    EXPECT_FALSE(registers().inSession());
    EXPECT_EQ(navigationSeen, std::vector<Nav>{Nav::unAuthorized});
    // A logout publishes a single state and, unlike a login, no loading state before it.
    EXPECT_EQ(authSeen, std::vector<AuthState>{AuthState::unAuthorized().withOutcomes(ended)});
    EXPECT_TRUE(notices.empty());
}

TEST_F(AuthCubitTest, LogoutLeadsToTheMenuOrToTheSetupByTheRegistersSetup) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Nav window;
    };
    const Case cases[] = {
        {"configured, no held cart", [this] { configureRegister(); }, Nav::unAuthorized},
        {"not configured", [this] { registers().createIfNotExist(); }, Nav::setupMode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        navigation->show(Nav::authorized);
        navigationSeen.clear();
        recordStates();
        // Nobody is logged in here. The logout still runs to its end, and the register's setup
        // decides between the two windows.
        logout();
        EXPECT_EQ(navigationSeen, std::vector<Nav>{c.window});
        EXPECT_TRUE(notices.empty());
        // Removes the configured row, so that createIfNotExist in the second case makes a new one
        // without a configuration.
        committed("DELETE FROM pos");
    }
}

TEST_F(AuthCubitTest, ALogoutWhoseDatabaseStepsFailStillLeavesTheLoginAndTellsTheCashierNothing) {
    configureRegister();
    ASSERT_TRUE(login(test::kCashierCode).has_value());
    recordStates();
    // Renamed after the login, which needs the table, and before the logout, whose steps on the
    // register's row then fail.
    committed("ALTER TABLE pos RENAME TO pos_away");
    const AuthOutcomes ended = withLogoutEnded();

    logout();

    EXPECT_FALSE(local->isAuthorized());
    EXPECT_EQ(loginTokens->current(), std::nullopt);
    EXPECT_EQ(authSeen, std::vector<AuthState>{AuthState::unAuthorized().withOutcomes(ended)});
    // The window goes to unAuthorized, and not to setupMode, even while the register's table is
    // away.
    EXPECT_EQ(navigation->state().shown, Nav::unAuthorized);
    EXPECT_TRUE(notices.empty());
    // The step did fail: the register still names its cashier.
    committed("ALTER TABLE pos_away RENAME TO pos");
    EXPECT_EQ(registerRow()["user_id"], 1);
}

// A logout waits for the register's writes of unknown outcome: a kept sale,
// hold or restore is the checkout's to settle, any other is looked up first.
TEST_F(AuthCubitTest, ALogoutWaitsForTheRegistersKeptWrites) {
    struct Case {
        const char* name;
        UnsettledWrites::Write kept;
        bool lookUpFails;
        std::string refusal;  // none: the logout goes on
    };
    // The last two cases differ in whether the look-up works. When it is broken the outcome stays
    // unknown and the logout is refused; when it works, the withdrawal turns out not to be stored,
    // which settles the write and lets the logout go on.
    const Case cases[] = {
        {"a sale", {"sale", newWriteKey(), Json::object()}, false, S::current().err_unsettled_on_checkout()},
        {"a hold", {"hold", newWriteKey(), Json::object()}, false, S::current().err_unsettled_on_checkout()},
        {"a restore", {"restore", "restore:1", Json{{"held_id", 1}}}, false, S::current().err_unsettled_on_checkout()},
        {"a withdrawal that cannot be looked up",
         {"withdrawal", newWriteKey(), Json{{"amount", 1000}}},
         true,
         S::current().err_logout_unsettled()},
        {"a withdrawal that was not stored", {"withdrawal", newWriteKey(), Json{{"amount", 1000}}}, false, ""},
    };
    const std::string posId = configureRegister();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held anew in each case, so it has the highest id and is the cart that a logout which
        // wrongly went on would throw away.
        const int64_t held = holdCart(posId);
        // Each case starts logged out, because a refused logout is followed by a second one that
        // succeeds.
        ASSERT_TRUE(login(test::kCashierCode).has_value());
        openSession();
        unsettled->keep(c.kept);
        // Breaks the query by request key while the register's own table keeps working, so the
        // refusal comes from the look-up and not from another step.
        if (c.lookUpFails) committed("ALTER TABLE withdrawal RENAME COLUMN request_key TO request_key_away");
        // Drops the notices of earlier cases, so the comparison below sees this logout's alone.
        notices.clear();

        logout();

        // Put back before the next case, whose look-up of a withdrawal has to work.
        if (c.lookUpFails) committed("ALTER TABLE withdrawal RENAME COLUMN request_key_away TO request_key");
        if (c.refusal.empty()) {
            EXPECT_FALSE(auth->state().isAuthorized());
            EXPECT_FALSE(registers().inSession());
            EXPECT_TRUE(unsettled->all().empty()) << "settled by its look-up";
            EXPECT_TRUE(notices.empty());
            continue;
        }
        EXPECT_EQ(notices, std::vector<std::string>{c.refusal});
        EXPECT_TRUE(auth->state().isAuthorized()) << "still logged in";
        EXPECT_TRUE(local->isAuthorized());
        EXPECT_TRUE(registers().inSession());
        EXPECT_EQ(navigation->state().shown, Nav::authorized);
        EXPECT_EQ(unsettled->all(), std::vector<UnsettledWrites::Write>{c.kept});
        EXPECT_EQ(heldCartIds().back(), held) << "no held cart thrown away";

        // Once settled, the next press logs out.
        unsettled->settle(c.kept.key);
        logout();
        EXPECT_FALSE(auth->state().isAuthorized());
    }
}

TEST_F(AuthCubitTest, AHeldCartThatCannotBeThrownAwayDoesNotStopTheLogout) {
    class FailingDiscarder final : public HeldCartDiscarder {
    public:
        std::vector<std::string> asked;
        bool discardNewest(const std::string& posId) override {
            // Noted before the throw, so the test can tell an attempt that failed from one that
            // was never made.
            asked.push_back(posId);
            throw std::runtime_error("held carts unreadable");
        }
    };
    const std::string posId = configureRegister();
    auto discarder = std::make_shared<FailingDiscarder>();
    auth = makeAuthCubit(discarder);
    // The listener from SetUp hears the cubit that was just replaced. Without this call, notices
    // would stay empty whatever the new one posted.
    listenForNotices();
    ASSERT_TRUE(login(test::kCashierCode).has_value());
    openSession();

    logout();

    EXPECT_EQ(discarder->asked, std::vector<std::string>{posId}) << "the register's newest held cart was asked for";
    EXPECT_FALSE(local->isAuthorized());
    EXPECT_FALSE(registers().inSession());
    EXPECT_EQ(navigation->state().shown, Nav::unAuthorized);
    EXPECT_TRUE(notices.empty()) << "the held cart is not the cashier's concern here";
}

TEST_F(AuthCubitTest,
       ResetLeavesAtOnceThenClearsTheLoginAndTheCachedConfigurationAndEndsTheSessionKeepingUnsettledWrites) {
    configureRegister();
    ASSERT_TRUE(login(test::kCashierCode).has_value());
    openSession();
    cacheConfiguration();
    // A logout would look this withdrawal up and, finding it was never stored, settle it. A reset
    // leaves it kept.
    const UnsettledWrites::Write kept{"withdrawal", newWriteKey(), Json{{"amount", 1000}}};
    unsettled->keep(kept);
    recordStates();
    // Taken before the call: a reset counts as neither a login's nor a logout's end, so the state
    // it publishes must carry these same outcomes.
    const AuthOutcomes outcomes = auth->state().outcomes();

    auth->reset();
    // Before the worker has done anything: the window has left.
    EXPECT_EQ(authSeen, std::vector<AuthState>{AuthState::unAuthorized().withOutcomes(outcomes)});
    EXPECT_EQ(navigationSeen, std::vector<Nav>{Nav::setupMode});

    // The window and the state are published inside the call, but the clearing of the storage is
    // not complete when it returns, so those checks wait for the loop.
    settle();
    EXPECT_FALSE(local->isAuthorized());
    EXPECT_FALSE(preferences->containsKey(LocalService::kEnvKey));
    EXPECT_EQ(loginTokens->current(), std::nullopt);
    EXPECT_FALSE(registers().inSession());
    // Reads through a second UnsettledWrites on the same preferences, so the check sees what is
    // stored rather than what the fixture's object may hold in memory.
    EXPECT_EQ(UnsettledWrites(preferences).all(), std::vector<UnsettledWrites::Write>{kept})
        << "a write of unknown outcome outlives the reset";
}

// How many published states moved `counter`: each is an end a listener acts on.
template <typename Counter>
int authEndsHeard(const std::vector<AuthState>& seen, Counter counter, int before) {
    // Counts changes, not states: starting from 0, counts of 0, 1, 1 and 2 answer 2. The parameter
    // before is a copy and moves along as the last count seen.
    int heard = 0;
    for (const AuthState& state : seen) {
        // std::invoke takes a member pointer such as &AuthOutcomes::loginsEnded as well as a
        // lambda, which start.serial needs because it lies one level deeper.
        const int count = static_cast<int>(std::invoke(counter, state.outcomes()));
        if (count != before) ++heard;
        before = count;
    }
    return heard;
}

TEST_F(AuthCubitTest, EachEndOfALoginOrALogoutIsPublishedOnce) {
    struct Case {
        const char* name;
        std::function<void()> run;
        // A pointer to a member, so one loop can watch loginsEnded in some cases and logoutsEnded
        // in others.
        int AuthOutcomes::*counter;
        std::function<void(const AuthOutcomes&)> check;
    };
    // The cases build on one cubit whose counters run on: the second login ends as number 2, and
    // the refused logout leaves the cashier logged in for the last case to log out.
    const Case cases[] = {
        {"a refused login", [this] { auth->login(test::kBlockedCode, LoginPurpose::registerToSell); },
         &AuthOutcomes::loginsEnded,
         [this](const AuthOutcomes& o) {
             EXPECT_EQ(o.loginsEnded, 1);
             EXPECT_EQ(o.loggedIn, nullptr) << "no user answered";
             EXPECT_TRUE(auth->state().flags().isFailure);
         }},
        {"a login", [this] { auth->login(test::kCashierCode, LoginPurpose::registerToSell); },
         &AuthOutcomes::loginsEnded,
         [this](const AuthOutcomes& o) {
             EXPECT_EQ(o.loginsEnded, 2);
             ASSERT_NE(o.loggedIn, nullptr);
             EXPECT_EQ(o.loggedIn->id(), 1);
             // Compares pointers, not contents: the outcomes and the state refer to the same user
             // object.
             EXPECT_EQ(o.loggedIn, auth->state().user()) << "the user the state holds";
         }},
        {"a logout refused while a sale is unsettled",
         [this] {
             unsettled->keep({"sale", "kept-sale", Json::object()});
             auth->logout();
         },
         &AuthOutcomes::logoutsEnded,
         [this](const AuthOutcomes& o) {
             EXPECT_EQ(o.logoutsEnded, 1);
             EXPECT_EQ(o.noticesPosted, 1);
             EXPECT_EQ(o.notice, S::current().err_unsettled_on_checkout());
             EXPECT_EQ(o.loginsEnded, 2) << "the login's end stays as it was";
             EXPECT_TRUE(auth->state().isAuthorized());
             // Without this, the next case's logout would be refused for the same sale.
             unsettled->settle("kept-sale");
         }},
        {"a logout with a failing step",
         [this] {
             // The table is not put back, so this case has to stay the last.
             committed("ALTER TABLE pos RENAME TO pos_away");
             auth->logout();
         },
         &AuthOutcomes::logoutsEnded,
         [this](const AuthOutcomes& o) {
             EXPECT_EQ(o.logoutsEnded, 2);
             EXPECT_EQ(o.noticesPosted, 1) << "a failing step is only logged";
             EXPECT_FALSE(auth->state().isAuthorized());
         }},
    };
    configureRegister();
    recordStates();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        authSeen.clear();
        const int before = auth->state().outcomes().*c.counter;
        const int noticesBefore = auth->state().outcomes().noticesPosted;

        c.run();
        settle();
        // The second round gives a repeated end the chance to arrive and be counted.
        settle();

        EXPECT_EQ(authEndsHeard(authSeen, c.counter, before), 1);
        // At most one, because a case may post no notice. The comparison after the loop then shows
        // that the refused logout posted the only one.
        EXPECT_LE(authEndsHeard(authSeen, &AuthOutcomes::noticesPosted, noticesBefore), 1);
        c.check(auth->state().outcomes());
    }
    EXPECT_EQ(notices, std::vector<std::string>{S::current().err_unsettled_on_checkout()});
}

TEST_F(AuthCubitTest, ALoginWhoseAnswerAListenerCannotTakeEndsOnceWithoutAUser) {
    configureRegister();
    recordStates();
    bool breakTheListener = true;
    const Subscription throwing = auth->listen([&breakTheListener](const AuthState& s) {
        // The loading state carries no user and passes. The first state that does carry one
        // throws, and the flag keeps the listener quiet from then on.
        if (s.outcomes().loggedIn && std::exchange(breakTheListener, false))
            throw std::runtime_error("the answer could not be taken");
    });

    auth->login(test::kCashierCode, LoginPurpose::registerToSell);
    settle();

    // The failure takes over the end already counted and does not raise the counter again: counts
    // of 0, 1 and 1 are one move.
    EXPECT_EQ(authEndsHeard(authSeen, &AuthOutcomes::loginsEnded, 0), 1) << "the failure is that same end";
    EXPECT_EQ(auth->state().outcomes().loginsEnded, 1);
    EXPECT_EQ(auth->state().outcomes().loggedIn, nullptr) << "answered as a failed login";
    EXPECT_TRUE(auth->state().flags().isFailure);
    EXPECT_EQ(auth->state().flags().errorValue, S::current().general_error_message());
}

// Start-up: what initializeApp leaves and where the resolver sends the window.
struct StartCase {
    const char* name;
    bool rowExists;
    bool configured;
    bool inSession;
    // An unreadable login is text stored under the login's key that does not parse, so the
    // preferences are not empty as they are with none.
    enum class Saved { none, readable, unreadable } saved;
    Nav window;         // the resolver's answer
    bool restored;      // AuthState authorized with an empty user
    bool loginCleared;  // the start-up logged the saved login out
};

// googletest finds this overload by its argument type and prints the name in place of the struct's
// bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

// Splits a start into its two steps: initializeApp restores or clears the login, and resolve then
// asks the navigation for the window. Each step reports its end through a serial of its own.
class StartUpTest : public test::AuthDbTest, public ::testing::WithParamInterface<StartCase> {
protected:
    // Returns void because ASSERT_TRUE needs it. A failed wait therefore leaves this helper but
    // not the test that called it.
    void initializeApp(bool expectFailure = false) {
        // The serial rises for failed starts as well as good ones, so one wait serves both and
        // failed() tells them apart afterwards.
        const uint64_t before = auth->state().outcomes().start.serial;
        auth->initializeApp();
        ASSERT_TRUE(loop->runUntil([&] { return auth->state().outcomes().start.serial > before; }));
        EXPECT_EQ(auth->state().outcomes().start.serial, before + 1);
        EXPECT_EQ(auth->state().outcomes().start.failed(), expectFailure);
    }
    Nav resolve() {
        const uint64_t before = navigation->state().start.serial;
        navigation->resolveStartState();
        EXPECT_TRUE(loop->runUntil([&] { return navigation->state().start.serial > before; }));
        // ASSERT macros cannot be used in a function that returns a value, so a failed resolve
        // throws, which googletest reports as a failure of the test.
        if (navigation->state().start.failed()) throw std::runtime_error(navigation->state().start.failure);
        return navigation->state().shown;
    }
};

TEST_P(StartUpTest, RestoresOnlyAnOpenSessionOfAReadableSavedLogin) {
    // Valid only under TEST_P; the TEST_F tests on this fixture have no parameter and arrange
    // their own data.
    const StartCase& c = GetParam();
    // The casts give both branches the type void, as configureRegister answers an id. Without
    // rowExists, configured plays no part, as in FirstStart.
    if (c.rowExists) c.configured ? (void)configureRegister() : (void)registers().createIfNotExist();
    if (c.inSession) openSession();
    cacheConfiguration();
    if (c.saved == StartCase::Saved::readable) saveLogin(test::kCashierCode);
    // Written straight to the key, past the helper that saves a readable login.
    if (c.saved == StartCase::Saved::unreadable) preferences->setString(LocalService::kKeyAuth, "{not a login");
    recordStates();

    initializeApp();

    // FirstStart made no row and still ends with one, while the cases that had a row do not gain a
    // second.
    EXPECT_EQ(count("pos"), 1) << "the register's row exists after the start";
    if (c.restored) {
        ASSERT_TRUE(auth->state().isAuthorized());
        ASSERT_NE(auth->state().user(), nullptr);
        // Authorized does not mean that the user is known: after a restored start, the state's
        // user has no id to read.
        EXPECT_FALSE(auth->state().user()->idRM.has_value()) << "the restored user is an empty record";
        EXPECT_FALSE(auth->state().flags().next);
    } else {
        EXPECT_FALSE(auth->state().isAuthorized());
    }
    // The start moves the window only when it logs a saved login out. Otherwise the window stays
    // where it is until the resolver is asked.
    if (c.loginCleared) {
        EXPECT_FALSE(local->isAuthorized());
        EXPECT_EQ(navigationSeen, std::vector<Nav>{c.window});
    } else {
        EXPECT_TRUE(navigationSeen.empty());
    }
    EXPECT_TRUE(preferences->containsKey(LocalService::kEnvKey)) << "the start-up's logout keeps the cached copy";

    // Comes after the checks on navigationSeen, because the resolver moves the window as well.
    EXPECT_EQ(resolve(), c.window);
}

using Saved = StartCase::Saved;
// SavedLoginOpenSession is the one case that is restored; the four after it each lack an open
// session, a configuration or a readable login. The lambda turns the name into the test's suffix,
// so names must be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpTest,
    ::testing::Values(
        StartCase{"FirstStart", false, false, false, Saved::none, Nav::setupMode, false, false},
        StartCase{"ConfiguredNothingSaved", true, true, false, Saved::none, Nav::unAuthorized, false, false},
        StartCase{"SavedLoginOpenSession", true, true, true, Saved::readable, Nav::authorized, true, false},
        StartCase{"SavedLoginClosedSession", true, true, false, Saved::readable, Nav::unAuthorized, false, true},
        StartCase{"SavedLoginUnconfigured", true, false, false, Saved::readable, Nav::setupMode, false, true},
        StartCase{"InSessionWithoutSavedLogin", true, true, true, Saved::none, Nav::unAuthorized, false, false},
        StartCase{"UnreadableSavedLoginOpenSession", true, true, true, Saved::unreadable, Nav::unAuthorized, false,
                  false}),
    [](const ::testing::TestParamInfo<StartCase>& param) { return std::string(param.param.name); });

// Nobody pressed the start-up's logout: the kept writes stay for their
// screens, and the newest held cart, which may be a kept hold's, stays held.
TEST_F(StartUpTest, AStartUpLogoutLeavesTheHeldCartsToTheCheckoutWhileAHoldOrRestoreIsUnsettled) {
    const std::string posId = configureRegister();
    const int64_t held =
        committed("INSERT INTO reserved (cashier_id, pos_id) VALUES (1, '" + posId + "') RETURNING id")[0]["id"]
            .get<int64_t>();
    const UnsettledWrites::Write cases[] = {
        {"hold", newWriteKey(), Json::object()},
        {"restore", "restore:" + std::to_string(held), Json{{"held_id", held}}},
    };
    for (const auto& kept : cases) {
        SCOPED_TRACE(kept.kind);
        // Saved again for each case, since the previous start cleared it. No session is open, so
        // the start logs this login out.
        saveLogin(test::kCashierCode);
        unsettled->keep(kept);

        initializeApp();

        EXPECT_FALSE(local->isAuthorized()) << "the ended session's login is cleared";
        // This is the only cart in the table, so there is a first row to read only while it is
        // still held.
        EXPECT_EQ(committed("SELECT id FROM reserved")[0]["id"], held);
        EXPECT_EQ(unsettled->all(), std::vector<UnsettledWrites::Write>{kept});
        // Removed so that the second case is judged by its restore alone.
        unsettled->settle(kept.key);
    }
}

TEST_F(StartUpTest, AStartUpWhoseLogoutFailsFailsTheStepAndTheRetryGoesOn) {
    configureRegister();
    saveLogin(test::kCashierCode);
    recordStates();
    // The trigger refuses updates while the row can still be read, so the start gets as far as its
    // logout before it fails. Taking the whole table away could stop it sooner.
    committed(
        "CREATE FUNCTION refuse_update() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$"
        " LANGUAGE plpgsql");
    committed("CREATE TRIGGER refuse_update BEFORE UPDATE ON pos FOR EACH ROW EXECUTE FUNCTION refuse_update()");

    initializeApp(true);
    EXPECT_TRUE(navigationSeen.empty()) << "the splash page stays for its retry";
    EXPECT_FALSE(local->isAuthorized()) << "the login is cleared all the same";

    committed("DROP TRIGGER refuse_update ON pos");
    // The failed start has already cleared the saved login, so this one has none to log out and
    // leaves the window to the resolver.
    initializeApp();
    EXPECT_EQ(resolve(), Nav::unAuthorized);
}

TEST_F(StartUpTest, EachStartsEndIsPublishedOnceAndAStartAfterAFailurePublishesAgain) {
    struct Step {
        const char* name;
        const char* arrange;  // a statement before the start, or null
        bool fails;
    };
    // The third step leaves the table away and so fails like the second. Its serial must still
    // move, or listeners could not tell the new failure from the old one.
    const Step steps[] = {
        {"ended", nullptr, false},
        {"failed", "ALTER TABLE pos RENAME TO pos_away", true},
        {"failed again, the same way", nullptr, true},
        {"ended after the failures", "ALTER TABLE pos_away RENAME TO pos", false},
    };
    configureRegister();
    openSession();
    saveLogin(test::kCashierCode);
    recordStates();
    // The number of starts ended so far. It is the count before the start in authEndsHeard and is
    // raised in the serial check after it, so those two checks must keep their order.
    int ends = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.arrange) committed(step.arrange);
        authSeen.clear();

        auth->initializeApp();
        settle();
        settle();

        EXPECT_EQ(authEndsHeard(
                      authSeen, [](const AuthOutcomes& o) { return o.start.serial; }, ends),
                  1);
        const AuthOutcomes& outcomes = auth->state().outcomes();
        EXPECT_EQ(outcomes.start.serial, static_cast<uint64_t>(++ends));
        EXPECT_EQ(outcomes.start.failed(), step.fails);
        // Holds for the last step too, so the two failed starts before it left the saved login and
        // the open session in place.
        if (!step.fails) {
            EXPECT_TRUE(auth->state().isAuthorized()) << "the open session is resumed";
        }
        // The counters do not go below zero, so a sum of 0 means that none of the three has moved.
        EXPECT_EQ(outcomes.loginsEnded + outcomes.logoutsEnded + outcomes.noticesPosted, 0)
            << "a start is neither a login nor a logout";
    }
    EXPECT_TRUE(navigationSeen.empty()) << "the resolver's to choose";
}

TEST_F(StartUpTest, AStartUpThatCannotReachTheRegistersRowFailsUntilItCan) {
    configureRegister();
    committed("ALTER TABLE pos RENAME TO pos_away");
    initializeApp(true);
    // Called directly, because resolve() throws when the resolver fails, and here the failure is
    // expected.
    navigation->resolveStartState();
    ASSERT_TRUE(loop->runUntil([&] { return navigation->state().start.failed(); }));

    committed("ALTER TABLE pos_away RENAME TO pos");
    initializeApp();
    // Waits for a serial beyond the failed one, so the earlier failure is not taken for this
    // answer.
    EXPECT_EQ(resolve(), Nav::unAuthorized);
}

}  // namespace
}  // namespace pos
