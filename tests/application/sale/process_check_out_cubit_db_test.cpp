/*
 * Drives the payment panel and the checkout together over a store database, with a fake store
 * server and running workers. A press goes from the panel through the checkout's waiting
 * operations to the coupon check, and its result comes back as the panel's state; the tests then
 * close messages or dialogs and compare the carts. Because the work runs in the background, a test
 * has to settle before it reads a result. While a payment is open the cart is frozen, and scans or
 * clears made in that time run once it ends.
 */
#include "application/sale/process_check_out_cubit.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/sale/check_out_failure_message.h"
#include "application/sale/sale_db_fixture.h"
#include "domain/entities/coupon_cart_item.h"
#include "platform/network_worker.h"
#include "platform/store_worker.h"
#include "support/test_loop.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";
const std::string kRice = "4909876543210";
const std::string kTenPercentOnTea = "30000000000000001";
const std::string kFiveHundredOnRice = "30000000000000002";
const std::string kMemberCode = "20000000000000000001";

// asCouponCartItem is null for a product row. The number after "on" is the coupon's cartItemId,
// which in these carts is the zero-based position of its product and changes when rows above it
// go.
std::string describe(const CartItem& row) {
    if (const auto* coupon = row->asCouponCartItem()) {
        return "coupon " + coupon->coupon()->code() + " on " + std::to_string(coupon->cartItemId());
    }
    return "product " + row->product()->code();
}

std::vector<std::string> describe(const Cart& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(describe(row));
    return texts;
}

// The store server's answer to a check of used coupons.
std::string checked(const std::vector<std::pair<std::string, bool>>& codes) {
    std::string items;
    for (const auto& [code, available] : codes) {
        if (!items.empty()) items += ",";
        items += R"({"barCode":")" + code + R"(","available":)" + (available ? "true" : "false") + R"(,"message":""})";
    }
    return R"({"data":[)" + items + "]}";
}

// The payment panel over the checkout of a store's database: tea at 1,000
// yen with a 10 % coupon, rice at 10,000 yen with a 500 yen coupon, the
// cashier (user 5) on the register, a fake store server and a settable
// connection. Database work runs on the store worker, the store server's on
// the network worker; a loop of the test's brings the results back.
class ProcessCheckOutCubitTest : public test::SaleDbTest {
public:
    using SaleDbTest::server;

    // The products, coupons and cashier are in place before init, and the final settle leaves a
    // ready, empty cart. None of this adds to kinds: the empty-cart test relies on the list being
    // empty at the start.
    void SetUp() override {
        SaleDbTest::SetUp();
        product(101, kTea, 1000);
        product(102, kRice, 10000);
        coupon(41, kTenPercentOnTea, CouponType::percentage, 10, {kTea});
        coupon(42, kFiveHundredOnRice, CouponType::amount, 500, {kRice});
        service<PosService>().addUserInfo({.userId = 5});
        checkOut = std::make_unique<CheckOutCubit>(test::checkOutServicesOf(registry, nullptr, clock),
                                                   BackgroundCalls(worker, loop), nullptr);
        panel = std::make_unique<ProcessCheckOutCubit>(
            *checkOut, ProcessCheckOutCubit::Services{registry.getShared<CouponProcessCheckOutService>()},
            BackgroundCalls(network, loop));
        seen = panel->listen([this](const ProcessCheckOutState& s) { kinds.push_back(s.kind); });
        checkOut->init();
        settle();
    }

    // A payment still open lets the operations waiting for it run: they end
    // here, while the workers and the loop are still there to end them.
    void TearDown() override {
        // The listener writes to this fixture, so it is cancelled first. The panel was built on
        // *checkOut and goes before it, and the settle after each reset finishes what that
        // destruction has set free.
        seen.cancel();
        panel.reset();
        settle();
        checkOut.reset();
        settle();
        SaleDbTest::TearDown();
    }

    // Both workers and the loop are quiet.
    void settle() {
        // A result brought back by the loop can start work on the other worker, so a single pass
        // could stop too early. A failed ASSERT here leaves settle but not the calling test.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(loop->settle(*network));
            ASSERT_TRUE(loop->settle(*worker));
        }
    }
    void scan(const std::string& code) {
        checkOut->handleScannedBarcode(code);
        settle();
    }
    // Runs the press to its end. Tests that need a press still under way call validateCoupons
    // directly.
    void press() {
        panel->validateCoupons();
        settle();
    }
    void offline() { connectivity->set({ConnectivityKind::none}); }

    ProcessCheckOutKind kind() const { return panel->state().kind; }
    std::vector<std::string> cart() const { return describe(checkOut->state().cartItems); }
    std::vector<std::string> shown() const { return describe(panel->state().cartItems); }
    std::string message() const { return panel->state().outcome.failure; }

    // Members are destroyed in reverse order, so the subscription and both cubits go before the
    // workers and the loop they use.
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::shared_ptr<NetworkWorker> network = std::make_shared<NetworkWorker>();
    std::unique_ptr<CheckOutCubit> checkOut;
    std::unique_ptr<ProcessCheckOutCubit> panel;
    std::vector<ProcessCheckOutKind> kinds;
    Subscription seen;
};

// The newest scan stands on top and a coupon stands directly above its product: rice, scanned
// after tea, is at position 1 with its coupon at 0.
const std::vector<std::string> kBothWithCoupons = {"coupon " + kFiveHundredOnRice + " on 1", "product " + kRice,
                                                   "coupon " + kTenPercentOnTea + " on 3", "product " + kTea};

// A press on a cart with or without coupons, and what the cashier is told
// and what is left of the cart once the message is closed.
struct CheckCase {
    const char* name;
    bool coupons;
    // Runs after the cart is filled and right before the press, so going offline or a prepared
    // server answer meets the check and not the scans.
    std::function<void(ProcessCheckOutCubitTest&)> arrange;
    ProcessCheckOutKind kind;
    std::string message;
    std::vector<std::string> cartAfterClose;
    std::size_t serverChecks;
};

// GoogleTest finds this by the argument's type and prints the name instead of the raw bytes of the
// case.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class ProcessCheckOutCheckTest : public ProcessCheckOutCubitTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ProcessCheckOutCheckTest, TellsTheCashierAndRemovesWhatCannotBeUsed) {
    const CheckCase& c = GetParam();
    scan(kTea);
    if (c.coupons) scan(kTenPercentOnTea);
    scan(kRice);
    if (c.coupons) scan(kFiveHundredOnRice);
    c.arrange(*this);
    const auto before = cart();

    press();
    EXPECT_EQ(kind(), c.kind);
    // Stops the test before kinds.size() - 2 could wrap around to a huge index.
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[kinds.size() - 2], ProcessCheckOutKind::loading) << "loading from the press on";
    EXPECT_EQ(server.checks(), c.serverChecks);
    EXPECT_EQ(cart(), before) << "nothing leaves the cart before the message is closed";
    EXPECT_EQ(panel->payingSale(), nullptr) << "no payment starts";
    EXPECT_FALSE(checkOut->paymentRunning());
    if (c.kind == ProcessCheckOutKind::couponsAreValid) return;
    EXPECT_EQ(message(), c.message);

    // The message closed.
    if (c.kind == ProcessCheckOutKind::invalidCoupons) panel->removeInvalidCoupons(panel->state().invalidCoupons);
    // Offline no coupon could be checked, so all of them go; an invalid answer removes just the
    // named ones. A plain failure runs neither call and the cart stays.
    if (c.kind == ProcessCheckOutKind::networkFailure) panel->removeAllCoupon();
    settle();
    EXPECT_EQ(cart(), c.cartAfterClose);
    EXPECT_EQ(shown(), c.cartAfterClose) << "the panel shows the checkout's cart";
    // Two cases end with the cart they began with, offline without coupons and the server error,
    // and for them the final kind is left open.
    if (c.cartAfterClose != before) {
        EXPECT_EQ(kind(), ProcessCheckOutKind::idle) << "a new cart, a new start";
    }
    EXPECT_TRUE(panel->enabled()) << "the button can be pressed again";
}

INSTANTIATE_TEST_SUITE_P(
    Presses, ProcessCheckOutCheckTest,
    ::testing::Values(
        CheckCase{"OfflineWithTwoCoupons",
                  true,
                  [](ProcessCheckOutCubitTest& sale) { sale.offline(); },
                  ProcessCheckOutKind::networkFailure,
                  "No internet to validate coupon",
                  {"product " + kRice, "product " + kTea},
                  0},
        CheckCase{"OfflineWithoutCoupons",
                  false,
                  [](ProcessCheckOutCubitTest& sale) { sale.offline(); },
                  ProcessCheckOutKind::networkFailure,
                  "No internet to validate coupon",
                  {"product " + kRice, "product " + kTea},
                  0},
        CheckCase{"OneOfTwoCouponsUsedElsewhere",
                  true,
                  [](ProcessCheckOutCubitTest& sale) {
                      // Removing the rice coupon moves the rows below it up by one, so the tea
                      // coupon goes from "on 3" to "on 2".
                      sale.server.answer(200, checked({{kTenPercentOnTea, true}, {kFiveHundredOnRice, false}}), "");
                  },
                  ProcessCheckOutKind::invalidCoupons,
                  "Invalid coupons:\nクーポン" + kFiveHundredOnRice,
                  {"product " + kRice, "coupon " + kTenPercentOnTea + " on 2", "product " + kTea},
                  1},
        CheckCase{"BothCouponsUsedElsewhere",
                  true,
                  [](ProcessCheckOutCubitTest& sale) {
                      // The answer names the tea coupon first but the message lists rice first: it
                      // follows the cart, not the answer.
                      sale.server.answer(200, checked({{kTenPercentOnTea, false}, {kFiveHundredOnRice, false}}), "");
                  },
                  ProcessCheckOutKind::invalidCoupons,
                  "Invalid coupons:\nクーポン" + kFiveHundredOnRice + "\nクーポン" + kTenPercentOnTea,
                  {"product " + kRice, "product " + kTea},
                  1},
        CheckCase{"StoreServerError", true,
                  [](ProcessCheckOutCubitTest& sale) {
                      // The body calls both coupons available, so it is the status 500 alone that
                      // makes this a failure.
                      sale.server.answer(500, checked({{kTenPercentOnTea, true}, {kFiveHundredOnRice, true}}), "");
                  },
                  ProcessCheckOutKind::failure, "Error occurred", kBothWithCoupons, 1}),
    [](const ::testing::TestParamInfo<CheckCase>& tested) { return std::string(tested.param.name); });

TEST_F(ProcessCheckOutCubitTest, AnEmptyCartCannotBePressedTheFirstScanEnablesIt) {
    EXPECT_FALSE(panel->enabled());
    press();
    EXPECT_TRUE(kinds.empty()) << "nothing happens";
    scan(kTea);
    EXPECT_TRUE(panel->enabled());
    EXPECT_EQ(shown(), std::vector<std::string>{"product " + kTea});
}

TEST_F(ProcessCheckOutCubitTest, ValidCouponsOpenThePaymentOnTheFrozenSale) {
    scan(kMemberCode);
    scan(kTea);
    scan(kTenPercentOnTea);
    server.answer(200, checked({{kTenPercentOnTea, true}}), "");
    panel->validateCoupons();
    panel->validateCoupons();  // a second press before the first has ended
    settle();
    EXPECT_EQ(kind(), ProcessCheckOutKind::couponsAreValid);
    EXPECT_EQ(server.checks(), 1u) << "two presses, one check";
    ASSERT_NE(panel->payingSale(), nullptr);
    EXPECT_EQ(describe(panel->payingSale()->cartItems), cart());
    EXPECT_EQ(panel->payingSale()->customer->codeRM, kMemberCode);
    EXPECT_EQ(panel->payingSale()->cashier->id(), 5);

    press();
    EXPECT_EQ(server.checks(), 1u) << "the button does nothing while the payment runs";
    EXPECT_FALSE(panel->enabled());
    scan(kRice);
    EXPECT_EQ(cart().size(), 2u) << "the cart is frozen: the scan waits";
}

// What the payment dialogs close with decides what opens next and what
// becomes of the sale.
TEST_F(ProcessCheckOutCubitTest, PaymentDialogsLeadOnOrEndThePayment) {
    // What opens next, as the panel's state tells it.
    using Next = ProcessCheckOutKind;
    // The results in closed are fed to the panel one at a time, nullopt being a dialog left
    // without a choice, and opened holds the kind expected after each, so both lists have the same
    // length.
    struct Case {
        const char* what;
        std::vector<std::optional<PaymentMethodAction>> closed;
        std::vector<Next> opened;
        bool paid;
    };
    // Leaving the selection without a choice ends the payment; changing the method leads back to
    // the selection. Of these sequences only the one ending in useCashOk makes a paid sale.
    const Case cases[] = {
        {"the selection closed without a choice", {std::nullopt}, {Next::idle}, false},
        {"cash, then another method, then closed",
         {PaymentMethodAction::useCash, PaymentMethodAction::changePaymentMethod, std::nullopt},
         {Next::payByCash, Next::selectPaymentMethod, Next::idle},
         false},
        {"cash paid",
         {PaymentMethodAction::useCash, PaymentMethodAction::useCashOk},
         {Next::payByCash, Next::idle},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        checkOut->clearCheckOutInfo();
        scan(kMemberCode);
        scan(kTea);
        press();
        ASSERT_EQ(kind(), ProcessCheckOutKind::couponsAreValid);
        checkOut->handleScannedBarcode(kRice);  // waits for the payment
        std::vector<Next> opened;
        for (const auto& result : c.closed) {
            panel->paymentDialogClosed(result);
            // Read before any settle: the panel changes its state within the call itself.
            opened.push_back(kind());
        }
        settle();
        EXPECT_EQ(opened, c.opened);
        EXPECT_FALSE(checkOut->paymentRunning());
        EXPECT_EQ(kind(), ProcessCheckOutKind::idle);
        EXPECT_EQ(panel->payingSale(), nullptr);
        // The waiting rice scan shows what became of the sale: after a paid one it opens a fresh
        // cart, otherwise it lands on top of the tea.
        if (c.paid) {
            EXPECT_EQ(cart(), std::vector<std::string>{"product " + kRice}) << "the next sale begins with the scan";
            EXPECT_EQ(checkOut->state().customer, nullptr);
            EXPECT_TRUE(checkOut->state().finished);
        } else {
            EXPECT_EQ(cart(), (std::vector<std::string>{"product " + kRice, "product " + kTea}));
            EXPECT_NE(checkOut->state().customer, nullptr);
        }
        // A late result after the end must not reopen or pay anything.
        panel->paymentDialogClosed(PaymentMethodAction::useCashOk);
        EXPECT_EQ(kind(), Next::idle) << "no payment is held";
    }
}

TEST_F(ProcessCheckOutCubitTest, APanelThatGoesDuringAPaymentLetsTheSaleGoOnWithoutIt) {
    scan(kTea);
    press();
    ASSERT_EQ(kind(), ProcessCheckOutKind::couponsAreValid);
    // The queued clear is the probe: tea stays while the payment is open, and goes once the
    // panel's destruction has ended it.
    checkOut->clearCheckOutInfo();  // waits for the payment
    settle();
    EXPECT_EQ(cart(), std::vector<std::string>{"product " + kTea});
    // Counted before the reset, because destroying the panel ends the payment, a change that must
    // not be heard.
    const std::size_t heard = kinds.size();
    panel.reset();
    settle();
    EXPECT_EQ(kinds.size(), heard) << "a panel being taken apart publishes nothing";
    EXPECT_FALSE(checkOut->paymentRunning());
    EXPECT_TRUE(cart().empty()) << "the waiting clear ran";
}

// The press waits behind a scan still being looked up when the panel goes:
// the payment it asked for never opens, so nothing holds the cart after it.
TEST_F(ProcessCheckOutCubitTest, APanelThatGoesBeforeItsPaymentOpensLeavesNoPaymentBehind) {
    scan(kTea);
    // From here to the reset nothing settles; a settle in between would let the payment open
    // before the panel goes.
    checkOut->handleScannedBarcode(kRice);
    panel->validateCoupons();
    panel.reset();
    settle();
    EXPECT_FALSE(checkOut->paymentRunning());
    EXPECT_EQ(server.checks(), 0u);
    scan(kTea);
    EXPECT_EQ(cart(), (std::vector<std::string>{"product " + kTea, "product " + kRice, "product " + kTea}))
        << "the next scan is not held up";
}

TEST_F(ProcessCheckOutCubitTest, WithoutACashierThePressEndsAndThePanelStaysUsable) {
    // The cashier is kept in the register's row, so init has to run again to take up the change.
    changeRegisterRow("UPDATE pos SET user_id = NULL");
    checkOut->init();
    settle();
    scan(kTea);
    press();
    EXPECT_EQ(kind(), ProcessCheckOutKind::idle);
    EXPECT_TRUE(panel->enabled());
    // The reason is told through the checkout's state; the panel just returns to idle, and the
    // server is not asked.
    EXPECT_EQ(checkOut->state().outcome.failure, "Enter or scan the employee code");
    EXPECT_EQ(server.checks(), 0u);
}

}  // namespace
}  // namespace pos
