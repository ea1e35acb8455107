/*
 * Drives the cubit that closes a register's day against a real database and checks both the state
 * it shows and the row it leaves. The first fixture stores a day with known sums and covers the
 * report, the count and refused closings. The second puts a register behind a relay that cuts a
 * COMMIT, and covers closings of unknown outcome and writes that must be settled first. In both, a
 * press only starts the closing: settle() has to run before the result is read.
 */
#include "application/store_operation/closing_process_cubit.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/auth/auth_db_fixture.h"
#include "application/sale/reserved_service.h"
#include "application/store_operation/withdrawal_service.h"
#include "generated/s.h"
#include "infrastructure/impl_repositories/local_reserved_repository_impl.h"
#include "platform/subscription.h"
#include "platform/write_key.h"
#include "support/commit_cutting_relay.h"

namespace pos {
namespace {

// Fixed ids, so that a test can remove one sale by name and leave the other.
const std::string kCashSaleA = "a0000000-0000-4000-8000-00000000000a";
const std::string kCashSaleB = "b0000000-0000-4000-8000-00000000000b";

// Each closing that ends adds whether it was stored to `answers`.
Subscription endsOf(ClosingProcessCubit& closing, std::vector<bool>& answers) {
    // The flag is shared because the listener has to change it between calls, and it starts from
    // the present state in case a closing is already running. The vector is held by reference and
    // must outlive the subscription returned.
    auto submitting = std::make_shared<bool>(closing.state().isSubmitLoading);
    return closing.listen([submitting, &answers](const ClosingProcessState& state) {
        // Only the step from loading to not loading counts: states with loading true, true, false,
        // false add one answer.
        if (*submitting && !state.isSubmitLoading) answers.push_back(state.closed);
        *submitting = state.isSubmitLoading;
    });
}

// A register's day as the services store it: an opening with a float of
// 10,000, two cash sales of 1,500 and 2,200 and a withdrawal of 3,000, so
// 10,700 is in the till.
class ClosingProcessCubitTest : public test::AuthDbTest {
protected:
    // The order matters: the register's id goes into the sales, the day is opened before sales and
    // withdrawal are booked on it, and each order row exists before logOrder names it. The cubit
    // comes last, over a day that is complete.
    void SetUp() override {
        AuthDbTest::SetUp();
        posId = configureRegister();
        registers().addUserInfo({.exchangeMoney = 10000, .storeOpeningDate = "2024/03/01", .userId = 1});
        exec("UPDATE up_users SET name_kana = 'レジガカリ' WHERE id = 1");
        logs().update(posId, 1, 1);
        sale(kCashSaleA, 1500);
        sale(kCashSaleB, 2200);
        logs().logOrder(kCashSaleA, posId, 1);
        logs().logOrder(kCashSaleB, posId, 1);
        WithdrawalService withdrawals(registry.getShared<LocalWithdrawalRepository>(),
                                      registry.getShared<TransactionRunner>(), clock);
        UserDto cashier;
        cashier.userCodeRM = test::kCashierCode;
        withdrawals.saveWithdrawData(logs().getCurrent(), logs().getCurrentActivityLogUser(), 3000, "",
                                     registers().getCurrent(), cashier);
        cubit = std::make_unique<ClosingProcessCubit>(
            ClosingProcessCubit::Services{registry.getShared<ActivityLogsService>(), registry.getShared<PosService>(),
                                          registry.getShared<UserService>()},
            calls());
    }

    ActivityLogsService& logs() { return service<ActivityLogsService>(); }
    // Total and final bill are the same and no points are used, so the amount given is what the
    // report must count as cash.
    void sale(const std::string& id, int64_t bill) {
        exec(
            "INSERT INTO orders (id, user_code, pos_id, final_bill, used_point, total_bill, payment_method_id)"
            " VALUES ('" +
            id + "', 'U', '" + posId + "', " + std::to_string(bill) + ", 0, " + std::to_string(bill) + ", 1)");
    }
    void readReport() {
        cubit->purchaseReport();
        settle();
    }
    // 10,000 + 500 + 2 x 100 + `ones` x 1.
    void countTill(int64_t ones) {
        // Each call sets the quantity at an index and does not add to it, so counting again
        // replaces an earlier count. With `ones` at 0 the total is 10,000 + 500 + 200 = 10,700.
        cubit->updateQuantityMoney(0, 1);
        cubit->updateQuantityMoney(4, 1);
        cubit->updateQuantityMoney(5, 2);
        cubit->updateQuantityMoney(9, ones);
    }
    std::vector<bool> submit(int presses = 1) {
        std::vector<bool> answers;
        // Declared after the vector it writes to, so the subscription ends first.
        const Subscription heard = endsOf(*cubit, answers);
        // All presses come before settle(), so the later ones meet a closing that is still
        // running.
        for (int i = 0; i < presses; ++i) cubit->submitStoreClosingProcess();
        EXPECT_TRUE(cubit->state().isSubmitLoading) << "taken at the press";
        settle();
        EXPECT_FALSE(cubit->state().isSubmitLoading);
        return answers;
    }
    // Reads the first row without a filter, which is enough while the fixture has a single
    // opening.
    Json day() { return committed("SELECT ending_cash, closing_time IS NOT NULL AS closed FROM activity_logs")[0]; }

    std::string posId;
    std::unique_ptr<ClosingProcessCubit> cubit;
};

TEST_F(ClosingProcessCubitTest, ACountEqualToTheTillClosesWithoutAQuestionAndOnce) {
    readReport();
    const auto& report = cubit->state().purchaseReportResult;
    EXPECT_EQ(report.startingCash, 10000);
    EXPECT_EQ(report.cashAmount, 3700);
    EXPECT_EQ(report.cashCount, 2);
    EXPECT_EQ(report.withdrawalCount, 1);
    EXPECT_EQ(report.withdrawalAmount, 3000);
    EXPECT_EQ(cubit->state().nameUser, "レジガカリ");
    EXPECT_FALSE(cubit->state().outcome.failed());

    countTill(0);
    EXPECT_EQ(cubit->state().totalValue, 10700);
    // 10,000 + 3,700 - 3,000 = 10,700 equals the count, so there is no difference to ask about.
    EXPECT_EQ(cubit->state().confirmationMessage(), std::nullopt);
    // One yen less is asked about.
    cubit->updateQuantityMoney(5, 1);
    // 10,000 + 500 + 100 + 99 = 10,699, one less than the 10,700 expected.
    cubit->updateQuantityMoney(9, 99);
    EXPECT_EQ(cubit->state().totalValue, 10699);
    EXPECT_EQ(cubit->state().confirmationMessage(),
              "The total amount in the machine is 1 yen different. \nDo you want to continue closing the store?");
    countTill(0);

    EXPECT_EQ(submit(2), std::vector<bool>{true}) << "a second press while the first runs does nothing";
    EXPECT_EQ(day()["ending_cash"], 10700);
    EXPECT_EQ(day()["closed"], true);
    EXPECT_EQ(count("activity_logs"), 1);
}

TEST_F(ClosingProcessCubitTest, AClosingTheDatabaseRefusesStoresNothingAndCanBeTriedAgain) {
    readReport();
    countTill(0);
    // The opening is already stored, so the closing is an UPDATE of its row; the trigger raises
    // before the row changes, and the database undoes the statement.
    exec(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$"
        " BEGIN RAISE EXCEPTION 'closing refused'; END $$;"
        "CREATE TRIGGER refuse BEFORE UPDATE ON activity_logs FOR EACH ROW EXECUTE FUNCTION refuse()");
    EXPECT_EQ(submit(), std::vector<bool>{false});
    EXPECT_EQ(day()["ending_cash"], nullptr);
    EXPECT_EQ(day()["closed"], false);
    EXPECT_EQ(cubit->state().totalValue, 10700) << "the count stays";

    // The cubit and its count are still those of the refused press, so the second one needs no new
    // input.
    exec("DROP TRIGGER refuse ON activity_logs");
    EXPECT_EQ(submit(), std::vector<bool>{true});
    EXPECT_EQ(day()["ending_cash"], 10700);
}

TEST_F(ClosingProcessCubitTest, WithoutARegisterRowNothingIsReadAndNoClosingIsReported) {
    // Also drops the copy kept by RegisterRows; with a plain exec the services could go on seeing
    // the deleted register.
    changeRegisterRow("DELETE FROM pos");
    readReport();
    EXPECT_EQ(cubit->state().purchaseReportResult, CloseStoreProcessingDto{});
    EXPECT_FALSE(cubit->state().isLoading);
    countTill(0);
    EXPECT_EQ(submit(), std::vector<bool>{false}) << "a closing that stored nothing is no success";
    EXPECT_EQ(day()["closed"], false);
}

TEST_F(ClosingProcessCubitTest, AReportThatCannotBeReadLeavesZerosAndItsErrorAndCountingGoesOn) {
    // The sale was booked on the log in SetUp, and taking its row away afterwards is what makes
    // the report fail.
    exec("DELETE FROM orders WHERE id = '" + kCashSaleB + "'");
    readReport();
    EXPECT_FALSE(cubit->state().isLoading);
    EXPECT_EQ(cubit->state().outcome.failure, S::current().err_com_007());
    // Sale A is still there, yet no part of the sums is shown: a report is whole or all zeros.
    EXPECT_EQ(cubit->state().purchaseReportResult, CloseStoreProcessingDto{});
    countTill(0);
    EXPECT_EQ(cubit->state().totalValue, 10700);
}

// A second register, whose connection runs through a relay that can cut the
// COMMIT of its closing, with its own day open.
class ClosingOverRelayTest : public test::AuthDbTest {
protected:
    void SetUp() override {
        AuthDbTest::SetUp();
        relay = test::CommitCuttingRelay::toTestServer();
        // A registry of its own sends this register's statements through the relay, while the
        // checks read past it and so still work when the relay refuses connections.
        till = std::make_unique<ServiceRegistry>();
        till->registerInstance(std::make_shared<PostgresAccess>(relay->conninfo(db.name())));
        test::registerRegisterServices(*till, "machine-b");
        tillPos = till->get<PosService>().configPos("002", 1).idRM;
        till->get<ActivityLogsService>().update(tillPos, 1, 1);
        openPage();
    }
    // The closing page opens with a holder of its own over the register's kept writes.
    void openPage() {
        // The earlier page finishes its work before its cubit is replaced.
        if (cubit) settle();
        cubit = std::make_unique<ClosingProcessCubit>(
            ClosingProcessCubit::Services{
                till->getShared<ActivityLogsService>(), till->getShared<PosService>(), till->getShared<UserService>(),
                unsettled,
                KeptWriteLookUps{.activityLogs = till->getShared<ActivityLogsService>(),
                                 .withdrawals = std::make_shared<WithdrawalService>(
                                     till->getShared<LocalWithdrawalRepository>(), till->getShared<TransactionRunner>(),
                                     till->getShared<Clock>())}},
            calls());
        // Every page starts with one note of 10,000 counted, which is the ending_cash the tests
        // look for.
        cubit->updateQuantityMoney(0, 1);
    }
    // Work still running may use the cubit, so it is finished before the cubit goes, and the
    // database is left to the base class after both.
    void TearDown() override {
        settle();
        cubit.reset();
        AuthDbTest::TearDown();
    }

    // The held carts as far as a closing looks them up, over the same kept writes.
    std::shared_ptr<ReservedService> heldCarts() {
        // Two repositories are null: only settleHold and settleRestore are called on this service
        // here, and neither may come to need them.
        return std::make_shared<ReservedService>(
            ReservedService::Repositories{std::make_shared<LocalReservedRepositoryImpl>(*till), nullptr, nullptr,
                                          till->getShared<LocalUserRepository>(),
                                          till->getShared<LocalCustomerRepository>(),
                                          till->getShared<TransactionRunner>()},
            till->getShared<PosService>(), till->getShared<Clock>(), unsettled);
    }
    // A held cart of this register stored with `key`; its id.
    int64_t heldCart(const std::string& key) {
        // Inserted directly, so the test decides the request_key by which the hold is looked up
        // later.
        return committed("INSERT INTO reserved (cashier_id, pos_id, request_key) VALUES (1, '" + tillPos + "', '" +
                         key + "') RETURNING id")[0]["id"]
            .get<int64_t>();
    }

    std::vector<bool> submit() {
        std::vector<bool> answers;
        const Subscription heard = endsOf(*cubit, answers);
        cubit->submitStoreClosingProcess();
        settle();
        return answers;
    }
    // The key is read along with the cash, so comparing two results also shows whether a second
    // closing wrote over the first.
    Json day() {
        return committed("SELECT ending_cash, closing_key::text AS key FROM activity_logs WHERE pos_id = '" + tillPos +
                         "'")[0];
    }

    // Declared first and so destroyed last, after the registry whose connections run through it.
    std::unique_ptr<test::CommitCuttingRelay> relay;
    std::unique_ptr<ServiceRegistry> till;
    std::string tillPos;
    // Belongs to the fixture and not to the page, so a kept write survives when openPage replaces
    // the cubit.
    std::shared_ptr<UnsettledWrites> unsettled = std::make_shared<UnsettledWrites>();
    std::unique_ptr<ClosingProcessCubit> cubit;
};

TEST_F(ClosingOverRelayTest, AClosingOfUnknownOutcomeIsSettledByTheNextPressAndStoredOnce) {
    relay->cutNextCommit(test::CommitCuttingRelay::Cut::answerLost);
    relay->refuseConnections(true);
    EXPECT_EQ(submit(), std::vector<bool>{false}) << "not reported as stored";
    EXPECT_EQ(cubit->state().outcome.failure, S::current().err_com_outcome_unknown()) << "nor as not stored";
    EXPECT_EQ(relay->cuts(), 1);
    // Read while the relay still refuses connections, to have the first closing's key for the
    // comparison after the second press.
    const Json closed = day();
    EXPECT_EQ(closed["ending_cash"], 10000) << "stored all the same";

    relay->refuseConnections(false);
    EXPECT_EQ(submit(), std::vector<bool>{true});
    EXPECT_EQ(cubit->state().outcome.failure, "");
    EXPECT_EQ(day(), closed) << "the closing that was stored stands, stored once";
}

TEST_F(ClosingOverRelayTest, AClosingThatWasNotStoredSaysSo) {
    // Connections are not refused here, so the look-up gets through and the failure can say
    // plainly that nothing was stored, instead of that the outcome is unknown.
    relay->cutNextCommit(test::CommitCuttingRelay::Cut::commitLost);
    EXPECT_EQ(submit(), std::vector<bool>{false});
    EXPECT_EQ(cubit->state().outcome.failure, S::current().err_com_007());
    EXPECT_EQ(day()["ending_cash"], nullptr);
    EXPECT_EQ(submit(), std::vector<bool>{true});
    EXPECT_EQ(day()["ending_cash"], 10000);
}

TEST_F(ClosingOverRelayTest, AClosingOfUnknownOutcomeIsKeptByTheRegisterWhenThePageIsLeft) {
    relay->cutNextCommit(test::CommitCuttingRelay::Cut::answerLost);
    relay->refuseConnections(true);
    EXPECT_EQ(submit(), std::vector<bool>{false});
    const Json closed = day();
    relay->refuseConnections(false);

    // A new cubit knows nothing of the first press; only the shared kept writes can give it the
    // key.
    openPage();
    EXPECT_EQ(submit(), std::vector<bool>{true});
    EXPECT_EQ(day(), closed) << "the same key: the day closed once, with the first closing's time and key";
    EXPECT_TRUE(unsettled->all().empty());
}

// The closing waits for every write of the register whose outcome is
// unknown: a kept withdrawal is looked up first, anything it cannot settle
// refuses the closing, saying why.
TEST_F(ClosingOverRelayTest, TheClosingWaitsForTheRegistersUnsettledWrites) {
    struct Case {
        const char* name;
        UnsettledWrites::Write kept;
        bool lookUpFails;
        bool closes;
    };
    const std::string withdrawalKey = newWriteKey();
    // The case that closes has to stay last: after it the day has an ending_cash, and the check
    // that the day is still open would fail. Its key was never written to the database, so the
    // look-up finds nothing and the write can be dropped.
    const Case cases[] = {
        {"a withdrawal that cannot be looked up", {"withdrawal", withdrawalKey, Json{{"amount", 1000}}}, true, false},
        {"a withdrawal that was not stored", {"withdrawal", newWriteKey(), Json{{"amount", 1000}}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves its withdrawal kept, which would hold up the next one.
        for (const auto& kept : unsettled->all()) unsettled->settle(kept.key);
        unsettled->keep(c.kept);
        if (c.lookUpFails) {
            // Refusing connections does not stop one that is already open, so the next COMMIT is
            // cut as well.
            relay->cutNextCommit(test::CommitCuttingRelay::Cut::commitLost);
            relay->refuseConnections(true);
        }
        EXPECT_EQ(submit(), std::vector<bool>{c.closes});
        relay->refuseConnections(false);
        if (c.closes) {
            EXPECT_EQ(day()["ending_cash"], 10000);
            EXPECT_TRUE(unsettled->all().empty()) << "settled on the way";
        } else {
            EXPECT_EQ(cubit->state().outcome.failure, S::current().err_com_outcome_unknown());
            EXPECT_EQ(day()["ending_cash"], nullptr) << "the day stays open";
            // The withdrawal stays kept, so that a later press can look it up again.
            EXPECT_TRUE(unsettled->of(c.kept.kind).has_value());
        }
    }
}

// A kept sale, hold or restore is the checkout's to settle, for only it keeps
// their cart: the closing neither looks them up nor drops a cart held by the
// register alone, and closes once the checkout has settled them.
TEST_F(ClosingOverRelayTest, TheClosingWaitsForTheCheckoutToSettleItsKeptCarts) {
    const std::string heldKey = newWriteKey();
    const std::string saleKey = newWriteKey();
    const std::string lostHoldKey = newWriteKey();
    const int64_t heldId = heldCart(heldKey);
    const auto restoreOf = [](int64_t id) {
        // The key is built from the cart's id, for example "restore:7" for cart 7, and has to
        // match what settleRestore settles for that id.
        return UnsettledWrites::Write{"restore", "restore:" + std::to_string(id), Json{{"held_id", id}}};
    };
    struct Case {
        const char* name;
        UnsettledWrites::Write kept;
        std::function<void()> checkoutSettles;
    };
    // Only heldKey and heldId have a row. The lost hold's key has none, and heldId + 1000 names a
    // cart that is not there, which is how a restore that took its cart looks afterwards.
    const Case cases[] = {
        {"a sale", {"sale", saleKey, Json::object()}, [&] { unsettled->settle(saleKey); }},
        {"a hold that was stored", {"hold", heldKey, Json::object()}, [&] { heldCarts()->settleHold(heldKey); }},
        {"a hold that was not stored",
         {"hold", lostHoldKey, Json::object()},
         [&] { heldCarts()->settleHold(lostHoldKey); }},
        {"a restore that left the cart held", restoreOf(heldId), [&] { heldCarts()->settleRestore(heldId); }},
        {"a restore that took the cart", restoreOf(heldId + 1000), [&] { heldCarts()->settleRestore(heldId + 1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsettled->keep(c.kept);
        // The relay is neither cut nor refusing here: the kept write alone turns the closing down,
        // with a message of its own that points to the checkout.
        EXPECT_EQ(submit(), std::vector<bool>{false});
        EXPECT_EQ(cubit->state().outcome.failure, S::current().err_unsettled_on_checkout());
        EXPECT_EQ(day()["ending_cash"], nullptr) << "the day stays open";
        EXPECT_EQ(unsettled->all(), std::vector<UnsettledWrites::Write>{c.kept}) << "kept for the checkout";
        c.checkoutSettles();
        EXPECT_TRUE(unsettled->all().empty());
    }
    // The row has outlived the five refused closings and both look-ups that concern it.
    EXPECT_EQ(committed("SELECT count(*) AS n FROM reserved WHERE id = " + std::to_string(heldId))[0]["n"], 1)
        << "the held cart stays held";
    // With nothing kept any more, the same page closes the day.
    EXPECT_EQ(submit(), std::vector<bool>{true});
    EXPECT_EQ(day()["ending_cash"], 10000);
}

}  // namespace
}  // namespace pos
