#include "application/store_operation/opening_process_store_cubit.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "application/auth/auth_db_fixture.h"

namespace pos {
namespace {

// A cashier's day through the real login, opening and logout: the register
// row, its activity log and the closing's report over the database.
class OpeningFloatTest : public test::AuthDbTest {
protected:
    void SetUp() override {
        AuthDbTest::SetUp();
        posId = configureRegister();
    }

    void logIn() {
        const int before = auth->state().outcomes().loginsEnded;
        auth->login(test::kCashierCode, LoginPurpose::openingProcess);
        settle();
        ASSERT_EQ(auth->state().outcomes().loginsEnded, before + 1);
        ASSERT_NE(auth->state().outcomes().loggedIn, nullptr) << "the cashier logs in to open";
    }
    void open(int64_t amount) {
        OpeningProcessStoreCubit cubit(registry.getShared<PosService>(), registry.getShared<ActivityLogsService>(),
                                       calls());
        cubit.changeDate("2024/03/01");
        ASSERT_TRUE(cubit.editUserInfo(amount));
        settle();
        ASSERT_TRUE(cubit.state().isNext()) << cubit.state().outcome.failure;
    }
    void logOut() {
        auth->logout();
        settle();
    }
    int64_t startingCash() { return service<ActivityLogsService>().purchaseReport(posId).startingCash; }
    Json log() { return committed("SELECT starting_cash, closing_time IS NULL AS open FROM activity_logs")[0]; }

    std::string posId;
};

TEST_F(OpeningFloatTest, TheDaysFloatIsThatOfTheOpeningThatBeganIt) {
    logIn();
    open(10000);
    EXPECT_EQ(log()["starting_cash"], 10000) << "the log keeps the float";

    // Logged out mid-day, the cashier must open again, with another float.
    logOut();
    logIn();
    open(5000);
    EXPECT_EQ(count("activity_logs"), 1) << "the same day goes on";
    EXPECT_EQ(log()["open"], true);
    EXPECT_EQ(log()["starting_cash"], 10000) << "a later opening of the day does not replace it";
    EXPECT_EQ(startingCash(), 10000) << "the closing's starting cash is the day's first float";

    // After the closing, the next day takes the float of its own first opening.
    service<ActivityLogsService>().closingProcess(10000, posId);
    logOut();
    clock->advance(std::chrono::hours(24));
    logIn();
    open(7000);
    EXPECT_EQ(count("activity_logs"), 2);
    EXPECT_EQ(startingCash(), 7000);
}

// The opening after a mid-day logout shows the day's float as kept and
// stores that one: a figure typed then is never taken and dropped.
TEST_F(OpeningFloatTest, ASecondOpeningOfTheDayShowsTheKeptFloatAndStoresIt) {
    const auto keptOnOpening = [this] {
        OpeningProcessStoreCubit cubit(registry.getShared<PosService>(), registry.getShared<ActivityLogsService>(),
                                       calls());
        cubit.readKeptFloat();
        settle();
        return cubit.state().keptFloat;
    };
    logIn();
    EXPECT_EQ(keptOnOpening(), std::nullopt) << "the day's first opening takes a float";
    open(10000);

    logOut();
    logIn();
    EXPECT_EQ(keptOnOpening(), std::optional<int64_t>(10000));
    OpeningProcessStoreCubit cubit(registry.getShared<PosService>(), registry.getShared<ActivityLogsService>(),
                                   calls());
    cubit.readKeptFloat();
    cubit.changeDate("2024/03/01");
    ASSERT_TRUE(cubit.editUserInfo(5000));
    settle();
    ASSERT_TRUE(cubit.state().isNext()) << cubit.state().outcome.failure;
    EXPECT_EQ(committed("SELECT exchange_money FROM pos")[0]["exchange_money"], 10000)
        << "the register row keeps the day's float, not a dropped figure";
    EXPECT_EQ(startingCash(), 10000);

    // After the closing the next day's first opening takes a float again.
    service<ActivityLogsService>().closingProcess(10000, posId);
    logOut();
    clock->advance(std::chrono::hours(24));
    logIn();
    EXPECT_EQ(keptOnOpening(), std::nullopt);
}

}  // namespace
}  // namespace pos
