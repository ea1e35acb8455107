#include "application/store_operation/money_withdrawal_cubit.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "application/sale/sale_db_fixture.h"
#include "generated/s.h"
#include "platform/preferences_store.h"
#include "platform/store_worker.h"
#include "support/commit_cutting_relay.h"
#include "support/temp_folder.h"
#include "support/test_loop.h"

namespace pos {
namespace {

// The withdrawal page's holder on a register whose connection runs through a
// relay that can cut the COMMIT of its next write; the cashier of the store
// is on duty with an open activity log.
class MoneyWithdrawalCubitTest : public test::SaleDbTest {
protected:
    void SetUp() override {
        SaleDbTest::SetUp();
        relay = test::CommitCuttingRelay::toTestServer();
        till = anotherRegister("machine-b", "レジ2", relay->conninfo(db.name()));
        auto& registers = till->get<PosService>();
        ASSERT_TRUE(registers.addUserInfo({.exchangeMoney = 10000, .storeOpeningDate = "2024/03/01", .userId = 5}));
        till->get<ActivityLogsService>().update(registers.requireCurrent().idRM, 1, 5);
        openPage();
    }

    // The withdrawal page opens: a holder of its own over the register's kept writes.
    void openPage() {
        listening = {};
        cubit.reset();
        cubit = std::make_unique<MoneyWithdrawalCubit>(
            MoneyWithdrawalCubit::Services{
                till->getShared<PosService>(),
                std::make_shared<WithdrawalService>(till->getShared<LocalWithdrawalRepository>(),
                                                    till->getShared<TransactionRunner>(), till->getShared<Clock>()),
                till->getShared<UserService>(), till->getShared<ActivityLogsService>(), unsettled},
            BackgroundCalls(worker, loop));
        cubit->init();
        settle();
        ASSERT_TRUE(cubit->state().user.has_value());
        // What the page acts on: a published state that holds a stored row.
        listening = cubit->listen([this](const MoneyWithdrawalState& s) {
            if (s.stored) {
                ++storedAnswers;
                noticeAmount = s.stored->withdrawMoneyRM.value_or(0);
            }
        });
    }
    // The program ends and starts again: what it kept is read back from the preferences.
    void restart() {
        listening = {};
        cubit.reset();
        unsettled = std::make_shared<UnsettledWrites>(std::make_shared<PreferencesStore>(folder.path()));
        openPage();
    }
    int64_t stored(int64_t amount) {
        return committed("SELECT count(*) AS n FROM withdrawal WHERE withdraw_money = " +
                         std::to_string(amount))[0]["n"]
            .get<int64_t>();
    }

    void settle() { ASSERT_TRUE(loop->settle(*worker)); }
    // One press of "Confirmation"; the count of stored answers the page heard.
    void confirm(const std::string& amount) {
        cubit->saveWithdrawal(amount, "両替");
        settle();
        EXPECT_FALSE(cubit->state().isLoading);
    }

    std::unique_ptr<test::CommitCuttingRelay> relay;
    std::unique_ptr<ServiceRegistry> till;
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    test::TempFolder folder;
    std::shared_ptr<UnsettledWrites> unsettled =
        std::make_shared<UnsettledWrites>(std::make_shared<PreferencesStore>(folder.path()));
    std::unique_ptr<MoneyWithdrawalCubit> cubit;
    int storedAnswers = 0;
    int64_t noticeAmount = 0;
    Subscription listening;
};

TEST_F(MoneyWithdrawalCubitTest, TheStoredRowIsPublishedOnceAndTheNextPressClearsIt) {
    confirm("3,000");
    EXPECT_EQ(storedAnswers, 1) << "one save, one state that holds its row";
    ASSERT_TRUE(cubit->state().stored.has_value());
    EXPECT_EQ(cubit->state().stored->withdrawMoneyRM, 3000);
    EXPECT_EQ(cubit->state().stored->idRM, committed("SELECT max(id) AS id FROM withdrawal")[0]["id"].get<int64_t>());

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string amount;
        std::string amountError;
        std::string failure;
    };
    const Case cases[] = {
        {"an amount refused", [] {}, "", S::current().err_com_001(), ""},
        {"an insert that failed", [this] { relay->cutNextCommit(test::CommitCuttingRelay::Cut::commitLost); }, "500",
         "", S::current().err_com_007()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        confirm(c.amount);
        EXPECT_FALSE(cubit->state().stored.has_value()) << "the row belongs to the press before";
        EXPECT_EQ(cubit->state().amountError, c.amountError);
        EXPECT_EQ(cubit->state().outcome.failure, c.failure);
    }
    EXPECT_EQ(storedAnswers, 1);
    EXPECT_EQ(count("withdrawal"), 1);
}

TEST_F(MoneyWithdrawalCubitTest, AWithdrawalOfUnknownOutcomeIsStoredOnceByTheNextPress) {
    relay->cutNextCommit(test::CommitCuttingRelay::Cut::answerLost);
    relay->refuseConnections(true);
    confirm("3,000");
    EXPECT_EQ(relay->cuts(), 1);
    EXPECT_EQ(storedAnswers, 0) << "not reported as stored";
    EXPECT_EQ(cubit->state().outcome.failure, S::current().err_com_outcome_unknown()) << "nor as not stored";
    EXPECT_EQ(count("withdrawal"), 1) << "stored all the same";

    // The cashier presses again once the database is back.
    relay->refuseConnections(false);
    confirm("3,000");
    EXPECT_EQ(storedAnswers, 1);
    EXPECT_EQ(cubit->state().outcome.failure, "");
    EXPECT_EQ(count("withdrawal"), 1) << "the second press stores no second row";

    // Settled, the next withdrawal is a new one.
    confirm("500");
    EXPECT_EQ(storedAnswers, 2);
    EXPECT_EQ(count("withdrawal"), 2);
}

TEST_F(MoneyWithdrawalCubitTest, AWithdrawalThatWasNotStoredIsReportedSoAndTheNextPressStoresIt) {
    relay->cutNextCommit(test::CommitCuttingRelay::Cut::commitLost);
    confirm("3,000");
    EXPECT_EQ(relay->cuts(), 1);
    EXPECT_EQ(storedAnswers, 0);
    EXPECT_EQ(cubit->state().outcome.failure, S::current().err_com_007());
    EXPECT_EQ(count("withdrawal"), 0);

    confirm("3,000");
    EXPECT_EQ(storedAnswers, 1);
    EXPECT_EQ(count("withdrawal"), 1);
}

// A withdrawal of unknown outcome is the register's, not the page's: after
// leaving the page, or the program ending, the next withdrawal waits for it.
// The same amount is sent with the kept key; another amount only once the
// kept one was settled as not stored, else the kept one is what the press
// stored, announced with its own amount.
TEST_F(MoneyWithdrawalCubitTest, AWithdrawalOfUnknownOutcomeIsSettledByTheNextWithdrawalWhereverItIsPressed) {
    struct Case {
        const char* name;
        test::CommitCuttingRelay::Cut cut;  // answerLost: stored; commitLost: not stored
        std::function<void()> thenWhat;
        const char* nextAmount;
        int64_t notice;
        std::vector<std::pair<int64_t, int64_t>> rows;  // amount, rows of it
    };
    const Case cases[] = {
        {"stored, leave, the same amount",
         test::CommitCuttingRelay::Cut::answerLost,
         [this] { openPage(); },
         "1,000",
         1000,
         {{1000, 1}}},
        {"stored, restart, the same amount",
         test::CommitCuttingRelay::Cut::answerLost,
         [this] { restart(); },
         "1,000",
         1000,
         {{1000, 1}}},
        {"stored, another amount",
         test::CommitCuttingRelay::Cut::answerLost,
         [] {},
         "3000",
         1000,
         {{1000, 1}, {3000, 0}}},
        {"stored, restart, another amount",
         test::CommitCuttingRelay::Cut::answerLost,
         [this] { restart(); },
         "3000",
         1000,
         {{1000, 1}, {3000, 0}}},
        {"not stored, another amount",
         test::CommitCuttingRelay::Cut::commitLost,
         [] {},
         "3000",
         3000,
         {{1000, 0}, {3000, 1}}},
        {"not stored, leave, the same amount",
         test::CommitCuttingRelay::Cut::commitLost,
         [this] { openPage(); },
         "1,000",
         1000,
         {{1000, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM withdrawal");
        storedAnswers = 0;
        relay->cutNextCommit(c.cut);
        relay->refuseConnections(true);
        confirm("1,000");
        EXPECT_EQ(cubit->state().outcome.failure, S::current().err_com_outcome_unknown());
        ASSERT_TRUE(unsettled->of("withdrawal").has_value()) << "kept by the register";

        relay->refuseConnections(false);
        c.thenWhat();
        confirm(c.nextAmount);
        EXPECT_EQ(storedAnswers, 1);
        EXPECT_EQ(noticeAmount, c.notice) << "the notice tells the stored row's amount";
        for (const auto& [amount, rows] : c.rows) EXPECT_EQ(stored(amount), rows) << amount << " yen";
        EXPECT_FALSE(unsettled->of("withdrawal").has_value()) << "settled";
    }
}

TEST_F(MoneyWithdrawalCubitTest, AnotherAmountWaitsWhileTheKeptWithdrawalCannotBeLookedUp) {
    relay->cutNextCommit(test::CommitCuttingRelay::Cut::answerLost);
    relay->refuseConnections(true);
    confirm("2,000");
    confirm("3000");
    EXPECT_EQ(storedAnswers, 0);
    EXPECT_EQ(cubit->state().outcome.failure, S::current().err_com_outcome_unknown()) << "it waits, saying why";
    EXPECT_EQ(count("withdrawal"), 1);
    EXPECT_EQ(stored(3000), 0);
}

}  // namespace
}  // namespace pos
