#include "application/sale/cash_method_cubit.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/sale/check_out_failure_message.h"
#include "application/sale/sale_db_fixture.h"
#include "domain/core/coupon_exceptions.h"
#include "platform/store_worker.h"
#include "support/test_loop.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";
const std::string kRice = "4909876543210";
const std::string kFiveHundredOnRice = "30000000000000002";

// Keeps the orders it is asked to print and answers as the test says.
class RecordingReceiptPrinter : public ReceiptPrinter {
public:
    void printReceipt(const OrderDto& order, std::function<void(bool printed)> done) override {
        printed.push_back(order);
        done(answer);
    }
    std::vector<OrderDto> printed;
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

    void open(const Cart& cart) {
        cubit = std::make_unique<CashMethodCubit>(
            cart,
            CashMethodCubit::Services{
                registry.getShared<LocalPaymentMethodRepository>(), registry.getShared<CouponProcessCheckOutService>(),
                registry.getShared<ActivityLogsService>(), registry.getShared<ConnectionCheck>(),
                registry.getShared<CheckOutService>(), registry.getShared<StoreService>(), printer},
            BackgroundCalls(worker, loop));
        cubit->init();
        settle();
    }
    void openRice() { open(cartOf({row(kRice)})); }

    void settle() { ASSERT_TRUE(loop->settle(*worker)); }
    void type(const std::string& text) { cubit->receivedCashChanged(text); }
    void pay() {
        cubit->processPayByCash(cashier(), member());
        settle();
    }

    const CashMethodState& state() const { return cubit->state(); }
    std::string message() const { return paymentFailureMessage(state().exception); }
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
    EXPECT_TRUE(state().isFailure);
    EXPECT_EQ(message(), " Coupon has been already used") << "the coupon's message without a name";
    EXPECT_FALSE(state().stored());
    EXPECT_EQ(count("orders"), 1) << "only the other register's sale";
    EXPECT_TRUE(printer->printed.empty());
    EXPECT_EQ(server.issues(), 0u);
    EXPECT_EQ(state().receivedCash, 10450) << "the amounts stay";
    EXPECT_EQ(cubit->closeWith(PaymentMethodAction::changePaymentMethod), PaymentMethodAction::changePaymentMethod);
}

TEST_F(CashMethodCubitTest, APaymentThatStoredNothingSaysSoKeepsItsAmountsAndPaysOnceLater) {
    openRice();
    type("12,000");
    exec("ALTER TABLE order_product_links RENAME TO order_product_links_gone");
    pay();
    EXPECT_TRUE(state().isFailure);
    EXPECT_EQ(message(), "There is problem while processing payment");
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(state().receivedCash, 12000);
    EXPECT_EQ(state().returnedCashText, "1,000");
    EXPECT_TRUE(state().enableProcessOrder());
    EXPECT_TRUE(state().enableChangePaymentMethod());
    EXPECT_EQ(count("orders"), 0);

    exec("ALTER TABLE order_product_links_gone RENAME TO order_product_links");
    pay();
    expectPaidOnce();
}

// A step after the sale was stored fails: it is shown, the next press repeats
// it alone, and the sale is never stored again nor undone.
TEST_F(CashMethodCubitTest, AFailureAfterTheSaleWasStoredIsShownAndRetriedAlone) {
    struct Case {
        const char* what;
        std::function<void(CashMethodCubitTest&)> fail;
        std::function<void(CashMethodCubitTest&)> mend;
        std::string message;
        int64_t couponsIssued;
    };
    const Case cases[] = {
        {"the store server refuses to issue",
         [](CashMethodCubitTest& sale) { sale.server.answer(500, "", R"({"error":"down"})"); },
         [](CashMethodCubitTest& sale) { sale.server.answer(200, "", issuedPair()); },
         "Remote make coupon request: Error occurred", 0},
        {"the issued coupons cannot be stored",
         [](CashMethodCubitTest& sale) {
             sale.sql(
                 "CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS"
                 " 'BEGIN RAISE EXCEPTION ''the disk is full''; END'");
             sale.sql(
                 "CREATE TRIGGER refuse_coupons BEFORE INSERT ON coupons"
                 " FOR EACH ROW EXECUTE FUNCTION refuse_row()");
         },
         [](CashMethodCubitTest& sale) { sale.sql("DROP TRIGGER refuse_coupons ON coupons"); }, "Error occurred", 2},
        {"the activity log cannot be linked",
         [](CashMethodCubitTest& sale) {
             sale.exec("ALTER TABLE activity_log_order_links RENAME TO activity_log_order_links_gone");
         },
         [](CashMethodCubitTest& sale) {
             sale.exec("ALTER TABLE activity_log_order_links_gone RENAME TO activity_log_order_links");
         },
         "An unspecified error occurred on the server side", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("TRUNCATE orders, order_product_links, activity_log_order_links");
        exec("DELETE FROM coupons WHERE code LIKE '4%'");
        printer->printed.clear();
        const auto asked = server.issues();
        openRice();
        type("11,000");
        c.fail(*this);
        pay();
        EXPECT_TRUE(state().isFailure);
        EXPECT_EQ(message(), c.message);
        EXPECT_TRUE(state().stored());
        EXPECT_FALSE(state().finished);
        EXPECT_TRUE(printer->printed.empty());
        EXPECT_TRUE(state().enableProcessOrder()) << "Process pay retries";
        EXPECT_FALSE(state().enableChangePaymentMethod()) << "a stored sale is not paid another way";
        EXPECT_EQ(cubit->closeWith(PaymentMethodAction::changePaymentMethod), PaymentMethodAction::useCashOk);
        type("50,000");
        EXPECT_EQ(state().receivedCash, 11000) << "the amount stored stays";

        c.mend(*this);
        pay();
        expectPaidOnce();
        EXPECT_EQ(server.issues() - asked, 1u) << "the store server is asked once";
        EXPECT_EQ(issuedCoupons(), c.couponsIssued);
        EXPECT_EQ(memberPoints(), 120 + 100 * static_cast<int64_t>(count("orders"))) << "the points counted once";
        exec("UPDATE customers SET point = 120 WHERE id = 7");
    }
}

TEST_F(CashMethodCubitTest, AReceiptThatDidNotPrintLosesNothing) {
    printer->answer = false;
    openRice();
    type("11,000");
    pay();
    expectPaidOnce();
    EXPECT_FALSE(state().isFailure);
}

}  // namespace
}  // namespace pos
