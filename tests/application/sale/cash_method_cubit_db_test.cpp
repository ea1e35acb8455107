#include "application/sale/cash_method_cubit.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "application/printing/receipt_data_source.h"
#include "application/sale/cash_view_cubit.h"
#include "application/sale/check_out_failure_message.h"
#include "application/sale/process_check_out_cubit.h"
#include "application/sale/sale_db_fixture.h"
#include "domain/core/coupon_exceptions.h"
#include "domain/core/database_error.h"
#include "platform/network_worker.h"
#include "platform/store_worker.h"
#include "support/commit_cutting_relay.h"
#include "support/temp_folder.h"
#include "support/test_loop.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";
const std::string kRice = "4909876543210";
const std::string kFiveHundredOnRice = "30000000000000002";

// Keeps the orders it is asked to print and answers as the test says.
class RecordingReceiptPrinter : public ReceiptPrinter {
public:
    void printReceipt(const OrderDto& order, bool couponsMissing, std::function<void(bool printed)> done) override {
        printed.push_back(order);
        withoutCoupons.push_back(couponsMissing);
        done(answer);
    }
    std::vector<OrderDto> printed;
    std::vector<bool> withoutCoupons;
    bool answer = true;
};

// Two coupons the store server issues; it records them under an order of its own.
std::string issuedPair() {
    std::string coupons;
    for (const std::string id : {"501", "502"}) {
        if (!coupons.empty()) coupons += ",";
        coupons +=
            R"({"id":)" + id + R"(,"barcode":"40000000000000)" + id +
            R"(","validFromDate":"2024-03-01T00:00:00Z","validToDate":"2024-04-30T00:00:00Z",)"
            R"("createdAt":"2024-03-01T00:00:00Z","updatedAt":"2024-03-01T00:00:00Z","status":"active",)"
            R"("discountType":"amount","discountAmount":100,"invoiceId":"8f14e45f-ceea-467f-a0e6-5d3f8b0e4c11","name":"次回100円引き",)"
            R"("applicableStores":["S001"]})";
    }
    return R"({"data":[)" + coupons + "]}";
}

// The cash dialog's holder over a store's database: rice at 10,000 yen (10 %
// tax: 11,000 yen to pay) with a 500 yen coupon, the member, the cashier and
// an open activity log on the register, a fake store server that issues two
// coupons, and a printer that records. The store worker runs the statements
// and a loop of the test's brings the results back.
class CashMethodCubitTest : public test::SaleDbTest {
public:
    using SaleDbTest::exec;
    using SaleDbTest::server;
    using SaleDbTest::sql;

    void SetUp() override {
        SaleDbTest::SetUp();
        product(102, kRice, 10000);
        coupon(42, kFiveHundredOnRice, CouponType::amount, 500, {kRice});
        service<PosService>().addUserInfo({.userId = 5});
        service<ActivityLogsService>().update(posRow.idRM, 1, 5);
        server.answer(200, "", issuedPair());
    }

    // The dialog over `on` (this register's services unless said).
    void open(const Cart& cart, ServiceRegistry* on = nullptr) {
        ServiceRegistry& r = on ? *on : registry;
        cubit = std::make_unique<CashMethodCubit>(
            cart,
            CashMethodCubit::Services{r.getShared<LocalPaymentMethodRepository>(),
                                      r.getShared<CouponProcessCheckOutService>(), r.getShared<ConnectionCheck>(),
                                      r.getShared<CheckOutService>(), r.getShared<StoreService>(), printer},
            BackgroundCalls(worker, loop), BackgroundCalls(network, loop));
        cubit->init();
        settle();
    }
    void openRice() { open(cartOf({row(kRice)})); }

    // Both workers and the loop are quiet.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(loop->settle(*network));
            ASSERT_TRUE(loop->settle(*worker));
        }
    }
    void type(const std::string& text) { cubit->receivedCashChanged(text); }
    void pay() {
        cubit->processPayByCash(cashier(), member());
        settle();
    }

    const CashMethodState& state() const { return cubit->state(); }
    std::string message() const { return state().outcome.failure; }
    int64_t issuedCoupons() {
        return committed("SELECT count(*) AS n FROM coupons WHERE code LIKE '4%'")[0]["n"].get<int64_t>();
    }
    // The sale stored once, linked once, its receipt printed once from the stored order.
    void expectPaidOnce() {
        EXPECT_EQ(count("orders"), 1);
        EXPECT_EQ(count("order_product_links"), 1);
        EXPECT_EQ(count("activity_log_order_links"), 1);
        ASSERT_EQ(printer->printed.size(), 1u);
        EXPECT_EQ(printer->printed[0].uuidRM, state().order->uuidRM);
        EXPECT_EQ(printer->printed[0].codeRM, state().order->codeRM);
        EXPECT_TRUE(state().finished);
        EXPECT_FALSE(state().isLoading);
    }

    std::shared_ptr<RecordingReceiptPrinter> printer = std::make_shared<RecordingReceiptPrinter>();
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::shared_ptr<NetworkWorker> network = std::make_shared<NetworkWorker>();
    std::unique_ptr<CashMethodCubit> cubit;
};

TEST_F(CashMethodCubitTest, TheReceivedAmountGivesTheChangeOrTheFieldsMessage) {
    struct Case {
        const char* typed;
        std::optional<int64_t> received;
        std::string change;
        bool canPay;
        std::string error;
    };
    const std::string tooLittle = "Enter an amount greater than or equal to the order total";
    const Case cases[] = {
        {"11,000", 11000, "0", true, ""},
        {"10,999", std::nullopt, "", false, tooLittle},
        {"20,000", 20000, "9,000", true, ""},
        {"10000,000", 10000000, "9,989,000", true, ""},
        {"", std::nullopt, "", false, ""},
        {"11 000", std::nullopt, "", false, tooLittle},
        {"-11000", std::nullopt, "", false, tooLittle},
    };
    openRice();
    EXPECT_EQ(state().finalBillText, "11,000");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        EXPECT_EQ(state().receivedCash, c.received);
        EXPECT_EQ(state().returnedCashText, c.change);
        EXPECT_EQ(state().enableProcessOrder(), c.canPay);
        EXPECT_EQ(state().receivedCashError, c.error);
    }
}

TEST_F(CashMethodCubitTest, CouponsLowerTheBillByTheirValue) {
    open(cartOf({couponRow(kFiveHundredOnRice), row(kRice)}));
    EXPECT_EQ(state().couponValue, 500);
    // The tax is taken on the rice after its coupon: 10,000 + 950 - 500.
    EXPECT_EQ(state().finalBill(), 10450);
    EXPECT_EQ(state().finalBillText, "10,450");
    type("10,450");
    EXPECT_EQ(state().returnedCashText, "0");
    EXPECT_TRUE(state().enableProcessOrder());
}

TEST_F(CashMethodCubitTest, APaidSaleIsStoredLinkedIssuedAndPrintedAndTwoPressesStoreOne) {
    openRice();
    type("20,000");
    cubit->processPayByCash(cashier(), member());
    EXPECT_TRUE(state().isLoading) << "loading from the press on";
    EXPECT_FALSE(state().enableProcessOrder());
    EXPECT_FALSE(state().enableChangePaymentMethod());
    cubit->processPayByCash(cashier(), member());
    settle();

    expectPaidOnce();
    EXPECT_EQ(server.issues(), 1u);
    EXPECT_EQ(issuedCoupons(), 2);
    EXPECT_EQ(printer->withoutCoupons, std::vector<bool>{false}) << "the receipt has its coupons";
    EXPECT_EQ(state().order->receivedMoneyRM, 20000);
    EXPECT_EQ(state().order->finalBillRM, state().finalBill()) << "the bill shown is the bill stored";
    EXPECT_EQ(cubit->closeWith(PaymentMethodAction::changePaymentMethod), PaymentMethodAction::useCashOk);
    pay();
    EXPECT_EQ(count("orders"), 1) << "a paid dialog pays nothing more";
}

TEST_F(CashMethodCubitTest, OfflineNoCouponsAreAskedForTheSaleIsStillLinkedAndPrinted) {
    connectivity->set({ConnectivityKind::none});
    openRice();
    type("11,000");
    pay();
    expectPaidOnce();
    EXPECT_EQ(server.issues(), 0u);
}

TEST_F(CashMethodCubitTest, ACouponUsedMeanwhileAtAnotherRegisterIsNamedAndNothingIsStored) {
    const Cart cart = cartOf({couponRow(kFiveHundredOnRice), row(kRice)});
    open(cart);
    type("10,450");
    // The other register pays a sale with the same coupon first.
    const auto other = anotherRegister("machine-b", "レジ2");
    ASSERT_TRUE(other->get<CheckOutService>().processPayment(cashier(), std::nullopt, cart, cash(), 10450, 1));

    pay();
    EXPECT_TRUE(state().outcome.failed());
    EXPECT_EQ(message(), " Coupon has been already used") << "the coupon's message without a name";
    EXPECT_FALSE(state().stored());
    EXPECT_EQ(count("orders"), 1) << "only the other register's sale";
    EXPECT_TRUE(printer->printed.empty());
    EXPECT_EQ(server.issues(), 0u);
    EXPECT_EQ(state().receivedCash, 10450) << "the amounts stay";
    EXPECT_EQ(cubit->closeWith(PaymentMethodAction::changePaymentMethod), PaymentMethodAction::changePaymentMethod);
}

// A write of the sale's transaction fails, the activity log's link among
// them: nothing of the sale is stored, the dialog says so and keeps its
// amounts, and the next press pays once.
TEST_F(CashMethodCubitTest, APaymentThatStoredNothingSaysSoKeepsItsAmountsAndPaysOnceLater) {
    // The lines are the payment's own named failure; the link to the day is
    // the database's, told as such.
    const std::pair<std::string, std::string> cases[] = {
        {"order_product_links", "There is problem while processing payment"},
        {"activity_log_order_links", S::current().err_com_007()}};
    for (const auto& [table, told] : cases) {
        SCOPED_TRACE(table);
        exec("TRUNCATE orders, order_product_links, activity_log_order_links");
        printer->printed.clear();
        openRice();
        type("12,000");
        exec("ALTER TABLE " + table + " RENAME TO gone");
        pay();
        EXPECT_TRUE(state().outcome.failed());
        EXPECT_EQ(message(), told);
        EXPECT_FALSE(state().isLoading);
        EXPECT_FALSE(state().stored());
        EXPECT_EQ(state().receivedCash, 12000);
        EXPECT_EQ(state().returnedCashText, "1,000");
        EXPECT_TRUE(state().enableProcessOrder());
        EXPECT_TRUE(state().enableChangePaymentMethod());
        EXPECT_EQ(count("orders"), 0) << "no sale without its link";
        EXPECT_TRUE(printer->printed.empty());

        exec("ALTER TABLE gone RENAME TO " + table);
        pay();
        expectPaidOnce();
    }
}

// The coupon issue fails after the sale was stored: the sale is linked all
// the same (in its own transaction), one press prints its receipt, which
// says the coupons are missing, and the store server is asked once,
// whatever the cashier presses next.
TEST_F(CashMethodCubitTest, AFailedCouponIssueHoldsBackNeitherTheLinkNorTheReceipt) {
    struct Case {
        const char* what;
        std::function<void(CashMethodCubitTest&)> fail;
        std::function<void(CashMethodCubitTest&)> mend;
    };
    const Case cases[] = {
        {"the store server refuses to issue",
         [](CashMethodCubitTest& sale) { sale.server.answer(500, "", R"({"error":"down"})"); },
         [](CashMethodCubitTest& sale) { sale.server.answer(200, "", issuedPair()); }},
        {"the answer to the issue is lost",
         [](CashMethodCubitTest& sale) { sale.server.answerIssues(test::FakeCouponServer::IssueReply::dropped); },
         [](CashMethodCubitTest& sale) { sale.server.answerIssues(test::FakeCouponServer::IssueReply::delivered); }},
        {"the issued coupons cannot be stored",
         [](CashMethodCubitTest& sale) {
             sale.sql(
                 "CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS"
                 " 'BEGIN RAISE EXCEPTION ''the disk is full''; END'");
             sale.sql(
                 "CREATE TRIGGER refuse_coupons BEFORE INSERT ON coupons"
                 " FOR EACH ROW EXECUTE FUNCTION refuse_row()");
         },
         [](CashMethodCubitTest& sale) {
             sale.sql("DROP TRIGGER refuse_coupons ON coupons");
             sale.sql("DROP FUNCTION refuse_row()");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("TRUNCATE orders, order_product_links, activity_log_order_links");
        printer->printed.clear();
        printer->withoutCoupons.clear();
        const auto asked = server.issues();
        openRice();
        type("11,000");
        c.fail(*this);
        pay();
        expectPaidOnce();
        EXPECT_FALSE(state().outcome.failed());
        EXPECT_TRUE(state().couponsMissing);
        EXPECT_EQ(printer->withoutCoupons, std::vector<bool>{true}) << "the receipt says the coupons are missing";
        EXPECT_EQ(server.issues() - asked, 1u);
        EXPECT_EQ(issuedCoupons(), 0);
        // Escape or "Change payment method" now: the sale is paid.
        EXPECT_EQ(cubit->closeWith(PaymentMethodAction::changePaymentMethod), PaymentMethodAction::useCashOk);

        c.mend(*this);
        pay();
        EXPECT_EQ(server.issues() - asked, 1u) << "never asked twice";
        EXPECT_EQ(count("orders"), 1);
        EXPECT_EQ(printer->printed.size(), 1u);
        EXPECT_EQ(memberPoints(), 220) << "the points counted once";
        exec("UPDATE customers SET point = 120 WHERE id = 7");
    }
}

TEST_F(CashMethodCubitTest, AReceiptThatDidNotPrintLosesNothing) {
    printer->answer = false;
    openRice();
    type("11,000");
    pay();
    expectPaidOnce();
    EXPECT_FALSE(state().outcome.failed());
}

// The store server stalls on the coupon issue (until the register's time
// limit): the database is not held up meanwhile. A read of the receipt's
// rows, issued while the issue waits, comes back while the sale still waits
// for the server; once the server answers, the sale ends as ever.
TEST_F(CashMethodCubitTest, AStalledStoreServerHoldsUpNoDatabaseRead) {
    auto asked = std::make_shared<std::promise<void>>();
    auto reached = asked->get_future();
    server.onIssueRequest([asked](const Json&) { asked->set_value(); });
    server.answerIssues(test::FakeCouponServer::IssueReply::stalled);
    openRice();
    type("11,000");
    cubit->processPayByCash(cashier(), member());
    // The sale is stored and the issue handed to the store server.
    ASSERT_TRUE(loop->settle(*worker));
    ASSERT_EQ(reached.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the server was not asked";
    ASSERT_TRUE(state().stored());

    std::optional<std::size_t> rows;
    BackgroundCalls reads(worker, loop);
    reads.run([receipts = registry.getShared<ReceiptDataSource>(),
               uuid = state().order->uuidRM.value_or("")] { return receipts->getListCartItemByOrderId(uuid).size(); },
              [&rows](std::size_t read) { rows = read; }, [](std::exception_ptr) {});
    ASSERT_TRUE(loop->runUntil([&rows] { return rows.has_value(); }));
    EXPECT_EQ(rows, 1u) << "the receipt's rows";
    EXPECT_TRUE(state().isLoading) << "read while the issue still waits for the server";
    EXPECT_TRUE(printer->printed.empty());

    server.answerIssues(test::FakeCouponServer::IssueReply::delivered);
    settle();
    expectPaidOnce();
    EXPECT_EQ(server.issues(), 1u);
}

// Another register whose connection runs through a relay that can cut the
// sale's COMMIT and keep the database away, with its cashier and activity
// log, and the checkout's holders over it as the page wires them.
class CashMethodOverRelayTest : public CashMethodCubitTest {
public:
    void SetUp() override {
        CashMethodCubitTest::SetUp();
        relay = test::CommitCuttingRelay::toTestServer();
        startTill();
        till->get<PosService>().addUserInfo({.userId = 5});
        till->get<ActivityLogsService>().update(till->get<PosService>().requireCurrent().idRM, 1, 5);
    }
    // The second register's program behind the relay, with its preferences folder.
    void startTill() {
        till = anotherRegister("machine-b", "レジ2", relay->conninfo(db.name()), nullptr, keptWrites());
        server.registerClient(*till);
        CartServiceRegistration::initialize(*till);
    }
    void TearDown() override {
        cubit.reset();
        panel.reset();
        settle();
        checkOut.reset();
        settle();
        CashMethodCubitTest::TearDown();
    }

    // The database goes away: the till's connection ends and no new one gets
    // through. The test's own register, not behind the relay, connects again.
    void away() {
        relay->refuseConnections(true);
        loseConnection();
        try {
            sql("SELECT 1");
        } catch (const DatabaseConnectionLostError&) {}
    }
    void back() { relay->refuseConnections(false); }

    void openCheckOut() {
        checkOut = std::make_unique<CheckOutCubit>(test::checkOutServicesOf(*till, nullptr, till->getShared<Clock>()),
                                                   BackgroundCalls(worker, loop), nullptr);
        panel = std::make_unique<ProcessCheckOutCubit>(
            *checkOut, ProcessCheckOutCubit::Services{till->getShared<CouponProcessCheckOutService>()},
            BackgroundCalls(network, loop));
        checkOut->init();
        settle();
    }
    void scan(const std::string& code) {
        checkOut->handleScannedBarcode(code);
        settle();
    }
    void pressCheckOut() {
        panel->validateCoupons();
        settle();
    }
    // The cash dialog the check-out button opens on the paying sale.
    void openCashDialog() {
        const CheckOutState* sale = panel->payingSale();
        ASSERT_NE(sale, nullptr) << "no payment runs";
        cubit = std::make_unique<CashMethodCubit>(
            sale->cartItems,
            CashMethodCubit::Services{till->getShared<LocalPaymentMethodRepository>(),
                                      till->getShared<CouponProcessCheckOutService>(),
                                      till->getShared<ConnectionCheck>(), till->getShared<CheckOutService>(),
                                      till->getShared<StoreService>(), printer},
            BackgroundCalls(worker, loop), BackgroundCalls(network, loop),
            CashMethodCubit::CheckOutLink{checkOut->reference(), member()});
        cubit->init();
        settle();
    }
    // The cash dialog closed with `result` (none: Escape): what the panel opens next.
    ProcessCheckOutKind closeCashDialog(std::optional<PaymentMethodAction> result) {
        panel->paymentDialogClosed(result);
        const auto next = panel->state().kind;
        cubit.reset();
        settle();
        return next;
    }
    // The cash dialog pays the rice while the sale's COMMIT is cut as `cut`
    // says and the database then refuses every connection.
    void payWhileTheCommitIsCut(test::CommitCuttingRelay::Cut cut) {
        openCashDialog();
        type("11,000");
        relay->cutNextCommit(cut);
        relay->refuseConnections(true);
        pay();
    }
    // The program is killed and started again: of the checkout only what it
    // kept in the preferences is left.
    void restart() {
        killed();
        startTill();
        openCheckOut();
    }
    // The checkout's holders gone, as with the program killed.
    void killed() {
        cubit.reset();
        panel.reset();
        settle();
        checkOut.reset();
        settle();
    }
    std::shared_ptr<UnsettledWrites> keptWrites() const {
        return std::make_shared<UnsettledWrites>(std::make_shared<PreferencesStore>(folder.path()));
    }
    std::string pageMessage() const { return checkOut->state().outcome.failure; }
    static std::string mayBeStored() { return S::current().payment_error_dialog_outcome_unknown(); }

    std::unique_ptr<test::CommitCuttingRelay> relay;
    std::unique_ptr<ServiceRegistry> till;
    test::TempFolder folder;
    std::unique_ptr<CheckOutCubit> checkOut;
    std::unique_ptr<ProcessCheckOutCubit> panel;
};

// The database was away when the dialog opened and at the first press: the
// cashier reads the database's message, and a press once it is back pays.
TEST_F(CashMethodOverRelayTest, APressAfterTheDatabaseCameBackPays) {
    away();
    open(cartOf({row(kRice)}), till.get());
    EXPECT_EQ(state().paymentMethod, nullptr) << "the method could not be read";
    type("11,000");
    for (int press = 0; press < 2; ++press) {
        pay();
        EXPECT_TRUE(state().outcome.failed());
        EXPECT_EQ(message(), S::current().err_com_007());
        EXPECT_FALSE(state().isLoading);
        EXPECT_TRUE(state().enableProcessOrder());
    }
    EXPECT_EQ(count("orders"), 0);

    back();
    pay();
    expectPaidOnce();
    EXPECT_FALSE(state().outcome.failed());
}

// The sale's COMMIT loses its answer and the look-up that would settle it
// fails too; the cashier then leaves the dialog one way or another.
struct UnsettledCase {
    const char* name;
    test::CommitCuttingRelay::Cut cut;
    bool stored;
    std::optional<PaymentMethodAction> closedWith;
};

void PrintTo(const UnsettledCase& c, std::ostream* out) { *out << c.name; }

class UnsettledPaymentTest : public CashMethodOverRelayTest, public ::testing::WithParamInterface<UnsettledCase> {};

TEST_P(UnsettledPaymentTest, TheCartIsNeverPaidAgainBeforeALookUpSettlesIt) {
    const UnsettledCase& c = GetParam();
    openCheckOut();
    scan(kRice);
    pressCheckOut();
    ASSERT_EQ(panel->state().kind, ProcessCheckOutKind::couponsAreValid);
    payWhileTheCommitIsCut(c.cut);
    EXPECT_EQ(relay->cuts(), 1);
    EXPECT_TRUE(state().outcome.failed());
    EXPECT_TRUE(state().outcomeUnknown());
    EXPECT_EQ(message(), mayBeStored());
    EXPECT_EQ(count("orders"), c.stored ? 1 : 0);
    EXPECT_TRUE(printer->printed.empty());
    ASSERT_NE(checkOut->state().unsettledSale, nullptr) << "the checkout keeps the order to look up";

    EXPECT_EQ(closeCashDialog(c.closedWith), ProcessCheckOutKind::idle) << "no other way to pay it";
    EXPECT_FALSE(checkOut->paymentRunning());
    ASSERT_EQ(checkOut->state().cartItems.size(), 1u) << "the cart stays";
    ASSERT_NE(checkOut->state().unsettledSale, nullptr);

    // Still away: the cart is neither changed nor paid.
    scan(kRice);
    EXPECT_EQ(checkOut->state().cartItems.size(), 1u);
    EXPECT_EQ(pageMessage(), mayBeStored());
    pressCheckOut();
    EXPECT_EQ(panel->payingSale(), nullptr) << "no payment starts";
    EXPECT_EQ(pageMessage(), mayBeStored());
    EXPECT_EQ(count("orders"), c.stored ? 1 : 0);

    back();
    pressCheckOut();
    if (c.stored) {
        ASSERT_EQ(panel->state().kind, ProcessCheckOutKind::storedSale);
        openCashDialog();  // completes the stored sale without a press
    } else {
        ASSERT_EQ(panel->state().kind, ProcessCheckOutKind::couponsAreValid);
        openCashDialog();
        type("11,000");
        pay();
    }
    expectPaidOnce();
    EXPECT_EQ(server.issues(), 1u);
    EXPECT_EQ(closeCashDialog(cubit->closeWith(PaymentMethodAction::changePaymentMethod)), ProcessCheckOutKind::idle);
    EXPECT_TRUE(checkOut->state().cartItems.empty()) << "the next sale starts empty";
    EXPECT_TRUE(checkOut->state().finished);
    EXPECT_EQ(checkOut->state().unsettledSale, nullptr);
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("activity_log_order_links"), 1) << "the closing counts it";
}

INSTANTIATE_TEST_SUITE_P(
    LeftTheDialog, UnsettledPaymentTest,
    ::testing::Values(
        UnsettledCase{"stored_then_escape", test::CommitCuttingRelay::Cut::answerLost, true, std::nullopt},
        UnsettledCase{"stored_then_change_method", test::CommitCuttingRelay::Cut::answerLost, true,
                      PaymentMethodAction::changePaymentMethod},
        UnsettledCase{"not_stored_then_escape", test::CommitCuttingRelay::Cut::commitLost, false, std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The program ends while a sale's outcome is unknown and starts again; the
// sale was kept with its cart, or by a register from before the cart was kept;
// the database is back at start-up, or away again when the checkout opens.
struct RestartCase {
    const char* name;
    test::CommitCuttingRelay::Cut cut;
    bool stored;
    bool keptWithItsCart = true;
    bool awayAtOpen = false;
};

void PrintTo(const RestartCase& c, std::ostream* out) { *out << c.name; }

class RestartedPaymentTest : public CashMethodOverRelayTest, public ::testing::WithParamInterface<RestartCase> {
public:
    // The kept sale as an older register kept it: the order alone.
    void keepAsBeforeTheCart() {
        auto kept = keptWrites()->all().at(0);
        kept.data = Json(kept.data.at("order"));
        kept.data["user_code"] = kCashierCode;
        keptWrites()->keep(kept);
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> codes;
        for (const auto& row : checkOut->state().cartItems) codes.push_back(row->product()->code());
        return codes;
    }
};

TEST_P(RestartedPaymentTest, TheSaleKeptOverARestartIsShownAndSettledBeforeAnotherSaleStarts) {
    const RestartCase& c = GetParam();
    openCheckOut();
    scan(kRice);
    pressCheckOut();
    payWhileTheCommitIsCut(c.cut);
    ASSERT_TRUE(state().outcomeUnknown());
    ASSERT_EQ(keptWrites()->all().size(), 1u) << "kept in the preferences, not in the page";
    if (!c.keptWithItsCart) keepAsBeforeTheCart();

    // The register starts only with its database; it goes away again at once.
    back();
    if (c.awayAtOpen) {
        killed();
        startTill();
        away();
        openCheckOut();
    } else {
        restart();
    }
    ASSERT_NE(checkOut->state().unsettledSale, nullptr) << "the kept sale waits on the checkout";
    EXPECT_EQ(pageMessage(), mayBeStored()) << "told over what could not be read";
    if (c.keptWithItsCart) {
        // Its cart as it was rung up, with its member and cashier: the cashier sees what waits.
        EXPECT_EQ(rows(), std::vector<std::string>{kRice});
        EXPECT_EQ(CashViewState::of(checkOut->state().cartItems).finalBill, 11000);
        ASSERT_NE(checkOut->state().customer, nullptr);
        EXPECT_EQ(checkOut->state().customer->codeRM, kMember);
        EXPECT_EQ(checkOut->state().customer->nameRM, member().nameRM);
        if (!c.awayAtOpen) {
            EXPECT_EQ(checkOut->state().customer->pointRM, member().pointRM) << "read again";
        }
        ASSERT_NE(checkOut->state().cashier, nullptr) << "the sale's cashier stands in for the register's";
        EXPECT_EQ(checkOut->state().cashier->id(), 5);
        EXPECT_EQ(checkOut->state().cashier->nameRM, cashier().nameRM);
    } else {
        EXPECT_TRUE(checkOut->state().cartItems.empty()) << "nothing of its cart was kept";
    }
    const auto shown = rows();
    EXPECT_TRUE(panel->enabled()) << "the check-out button looks the kept sale up";
    away();
    // No new sale starts over it, and the press cannot tell yet.
    scan(kRice);
    EXPECT_EQ(pageMessage(), mayBeStored());
    EXPECT_EQ(rows(), shown);
    pressCheckOut();
    EXPECT_EQ(panel->payingSale(), nullptr);
    EXPECT_EQ(pageMessage(), mayBeStored());
    EXPECT_EQ(rows(), shown);
    EXPECT_EQ(keptWrites()->all().size(), 1u);

    back();
    pressCheckOut();
    int64_t orders = 0;
    if (c.stored) {
        // Found stored: what was left of it runs, its receipt first, with the stored figures.
        ASSERT_EQ(panel->state().kind, ProcessCheckOutKind::storedSale);
        openCashDialog();
        ASSERT_EQ(printer->printed.size(), 1u);
        EXPECT_EQ(printer->printed[0].finalBillRM, 11000);
        EXPECT_EQ(printer->printed[0].cartItems().size(), shown.size()) << "the receipt's rows";
        closeCashDialog(cubit->closeWith(PaymentMethodAction::changePaymentMethod));
        EXPECT_TRUE(checkOut->state().cartItems.empty()) << "finished: the next sale starts empty";
        orders = 1;
    } else if (c.keptWithItsCart) {
        // Not stored: the cart is the cashier's again, and its payment opens.
        ASSERT_EQ(panel->state().kind, ProcessCheckOutKind::couponsAreValid);
        EXPECT_EQ(checkOut->state().cashier->userCodeRM, kCashierCode) << "paid by the cashier as stored";
        openCashDialog();
        type("11,000");
        pay();
        expectPaidOnce();
        EXPECT_EQ(committed("SELECT user_code FROM orders")[0]["user_code"], kCashierCode);
        closeCashDialog(cubit->closeWith(PaymentMethodAction::changePaymentMethod));
        orders = 1;
    } else {
        EXPECT_EQ(panel->state().kind, ProcessCheckOutKind::idle);
        EXPECT_EQ(pageMessage(), S::current().checkout_kept_sale_not_stored("11,000"));
        EXPECT_TRUE(printer->printed.empty());
    }
    EXPECT_EQ(checkOut->state().unsettledSale, nullptr);
    EXPECT_FALSE(panel->enabled()) << "settled: nothing left to pay";
    EXPECT_TRUE(keptWrites()->all().empty()) << "settled, so forgotten";
    EXPECT_EQ(count("orders"), orders);

    // The goods rung again are one sale more, paid once.
    scan(kRice);
    pressCheckOut();
    ASSERT_EQ(panel->state().kind, ProcessCheckOutKind::couponsAreValid);
    openCashDialog();
    type("11,000");
    pay();
    EXPECT_EQ(count("orders"), orders + 1);
}

INSTANTIATE_TEST_SUITE_P(
    KilledWhileUnknown, RestartedPaymentTest,
    ::testing::Values(
        RestartCase{"stored", test::CommitCuttingRelay::Cut::answerLost, true},
        RestartCase{"not_stored", test::CommitCuttingRelay::Cut::commitLost, false},
        RestartCase{"stored_kept_before_the_cart", test::CommitCuttingRelay::Cut::answerLost, true, false},
        RestartCase{"not_stored_kept_before_the_cart", test::CommitCuttingRelay::Cut::commitLost, false, false},
        RestartCase{"stored_away_at_open", test::CommitCuttingRelay::Cut::answerLost, true, true, true},
        RestartCase{"not_stored_away_at_open", test::CommitCuttingRelay::Cut::commitLost, false, true, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CashMethodOverRelayTest, APressInTheSameDialogSettlesAndCompletesTheSale) {
    openCheckOut();
    scan(kRice);
    pressCheckOut();
    payWhileTheCommitIsCut(test::CommitCuttingRelay::Cut::answerLost);
    ASSERT_TRUE(state().outcomeUnknown());
    pay();
    EXPECT_EQ(message(), mayBeStored()) << "still away";
    EXPECT_TRUE(printer->printed.empty());

    back();
    pay();
    expectPaidOnce();
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(checkOut->state().unsettledSale, nullptr);
    closeCashDialog(PaymentMethodAction::useCashOk);
    EXPECT_TRUE(checkOut->state().cartItems.empty());
}

}  // namespace
}  // namespace pos
