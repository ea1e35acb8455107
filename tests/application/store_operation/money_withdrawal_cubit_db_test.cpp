#include "application/store_operation/money_withdrawal_cubit.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "application/sale/sale_db_fixture.h"
#include "generated/s.h"
#include "platform/store_worker.h"
#include "support/commit_cutting_relay.h"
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
        cubit = std::make_unique<MoneyWithdrawalCubit>(
            MoneyWithdrawalCubit::Services{
                till->getShared<PosService>(),
                std::make_shared<WithdrawalService>(till->getShared<LocalWithdrawalRepository>(),
                                                    till->getShared<TransactionRunner>(), till->getShared<Clock>()),
                till->getShared<UserService>(), till->getShared<ActivityLogsService>()},
            BackgroundCalls(worker, loop));
        cubit->init();
        settle();
        ASSERT_TRUE(cubit->state().user.has_value());
        // What the page acts on: a published state that holds a stored row.
        listening = cubit->listen([this](const MoneyWithdrawalState& s) {
            if (s.stored) ++storedAnswers;
        });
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
    std::unique_ptr<MoneyWithdrawalCubit> cubit;
    int storedAnswers = 0;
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
        EXPECT_EQ(cubit->state().failure, c.failure);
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
    EXPECT_EQ(cubit->state().failure, S::current().err_com_outcome_unknown()) << "nor as not stored";
    EXPECT_EQ(count("withdrawal"), 1) << "stored all the same";

    // The cashier presses again once the database is back.
    relay->refuseConnections(false);
    confirm("3,000");
    EXPECT_EQ(storedAnswers, 1);
    EXPECT_EQ(cubit->state().failure, "");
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
    EXPECT_EQ(cubit->state().failure, S::current().err_com_007());
    EXPECT_EQ(count("withdrawal"), 0);

    confirm("3,000");
    EXPECT_EQ(storedAnswers, 1);
    EXPECT_EQ(count("withdrawal"), 1);
}

}  // namespace
}  // namespace pos
