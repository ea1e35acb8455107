/*
 * Drives the checkout cubit against a test database, from the first read of the register through
 * scans, edits, payments, holds and restores. Lookups and writes run on a StoreWorker and their
 * results come back over a TestLoop, so a test settles both before it reads the state. Published
 * states are recorded, which lets tests check steps in between and that nothing was published.
 * Carts are compared as short texts, top row first. The later fixtures put the register behind a
 * relay that cuts a COMMIT, to show that a hold or restore of unknown outcome neither loses nor
 * doubles the cart.
 */
#include "application/sale/check_out_cubit.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/register/local_service.h"
#include "application/sale/check_out_failure_message.h"
#include "application/sale/sale_db_fixture.h"
#include "domain/core/failure_kind.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "generated/s.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "infrastructure/impl_repositories/local_auth_repository_impl.h"
#include "platform/preferences_store.h"
#include "platform/store_worker.h"
#include "support/commit_cutting_relay.h"
#include "support/temp_folder.h"
#include "support/test_loop.h"

namespace pos {
namespace {

// The codes of products, coupons, staff cards and members differ in length, and the scan cases
// rely on it. A new constant has to keep the length of its kind.
const std::string kTea = "4901234567894";
const std::string kRice = "4909876543210";
const std::string kTenPercentOnTea = "30000000000000001";
const std::string kFiveHundredOnRice = "30000000000000002";
const std::string kSwitchedOff = "30000000000000009";
const std::string kOtherStaffCode = "100000000000002";  // user 6
const std::string kBlockedCode = "100000000000003";     // user 8
const std::string kMemberCode = "20000000000000000001";

// A row as the tests read it: its kind, its product (or coupon) and what
// differs from one unit at the list price.
std::string describe(const CartItem& row) {
    // Coupon rows are handled first, because the rest reads the row's product. The number after
    // "on" is the position of the row the coupon applies to, counted from 0 at the top: a coupon
    // lying over a single tea is row 0 and reads "on 1".
    if (const auto* coupon = row->asCouponCartItem()) {
        return "coupon " + coupon->coupon()->code() + " on " + std::to_string(coupon->cartItemId());
    }
    std::string text;
    switch (row->kind()) {
        case CartItemKind::changedPrice:
            text = "changed ";
            break;
        case CartItemKind::strategy:
            text = "negotiated ";
            break;
        default:
            text = "plain ";
    }
    text += row->product()->code();
    if (row->quantity() != 1) text += " x" + std::to_string(row->quantity());
    // The sign is turned so the text shows the change of the price: a discount of 100 reads -100,
    // and a discount of -50, which is a raise, reads 50.
    if (row->staffDiscount()) text += " " + std::to_string(-row->staffDiscount()->yen());
    return text;
}

std::vector<std::string> describe(const Cart& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(describe(row));
    return texts;
}

// Releases a worker held at a gate, also when a test ends early.
class Gate {
public:
    explicit Gate(SerialWorker& worker) {
        // The posted job blocks the worker until the gate opens, so whatever is posted later
        // queues behind it. The job holds its own shared future and does not touch the Gate, so it
        // can still finish after the Gate is gone.
        worker.post([opened = opened_.get_future().share()] { opened.wait(); });
    }
    // A failed ASSERT leaves the test at once; without this the worker would wait for ever on a
    // promise nobody keeps.
    ~Gate() { open(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    void open() {
        // Tests open the gate by hand and the destructor opens it again; a second set_value() on
        // the promise would throw.
        if (open_) return;
        open_ = true;
        opened_.set_value();
    }

private:
    std::promise<void> opened_;
    bool open_ = false;
};

// The checkout over a store's database: tea at 1,000 yen (cost 700) and rice
// at 10,000 yen, a 10 % coupon on tea and a 500 yen coupon on rice, tea
// negotiated at 800 yen for the member, the cashier (user 5) on the register,
// another cashier (6) and a blocked one (8). The store worker runs the
// statements and a loop of the test's brings the results back.
class CheckOutCubitTest : public test::SaleDbTest {
public:
    using SaleDbTest::changeRegisterRow;
    using SaleDbTest::exec;
    using SaleDbTest::member;

    // Data first, then the services, then the cubit that takes them. The cubit is not started
    // here, so a test can still change the register's row or break a table before start() reads
    // them.
    void SetUp() override {
        SaleDbTest::SetUp();
        product(101, kTea, 1000);
        product(102, kRice, 10000);
        // The cost is needed for the profit figure: 1,000 yen for a cost of 700 leaves 30 %.
        exec("UPDATE products SET standard_price = 700 WHERE id = 101");
        coupon(41, kTenPercentOnTea, CouponType::percentage, 10, {kTea});
        coupon(42, kFiveHundredOnRice, CouponType::amount, 500, {kRice});
        coupon(49, kSwitchedOff, CouponType::amount, 100, {kTea});
        // The coupon stays in the table, so scanning it tests the refusal of a known coupon and
        // not of an unknown code.
        exec("UPDATE coupons SET status = 2 WHERE id = 49");
        sql("INSERT INTO strategy_products (id, created_strategy_user_code, new_price, product_code,"
            " created_strategy_store_code, customer_code, created_time, count, store_id)"
            " VALUES ('7c9e6679-7425-40de-944b-e07fc1f90ae7', $1, 800, $2, 'S001', $3, '2024-02-20 10:00:00', 0, 1)",
            {std::string(kCashierCode), kTea, kMemberCode});
        exec(
            "INSERT INTO up_users (id, username, name, user_code, blocked) VALUES"
            " (6, 'suzuki', '鈴木', '100000000000002', false), (8, 'sato', '佐藤', '100000000000003', true)");
        // Puts the cashier on the register; the cases that need a register without one set user_id
        // back to NULL afterwards.
        service<PosService>().addUserInfo({.userId = 5});

        local = std::make_shared<LocalService>(preferences);
        // The callback holds its own copy of the shared pointer, so it depends on neither the
        // fixture nor its members.
        loginTokens = std::make_shared<Oauth2Manager<AuthenticationDto>>(
            std::nullopt, [local = local](const std::optional<AuthenticationDto>& login) { local->saveAuth(login); });
        auth = std::make_shared<AuthService>(
            AuthService::Services{std::make_shared<LocalAuthRepositoryImpl>(), local, registry.getShared<PosService>(),
                                  registry.getShared<UserService>(), registry.getShared<ActivityLogsService>(),
                                  registry.getShared<StoreService>(), loginTokens});
        cubit = makeCubit();
        // Recording begins before init(), so the first loading state is caught too. Listening
        // lasts as long as the subscription, which is why it is kept in a member.
        seen = cubit->listen([this](const CheckOutState& s) { published.push_back(s); });
    }

    std::unique_ptr<CheckOutCubit> makeCubit() {
        // The third argument stands in for a timer: it notes how long the cubit wanted to wait and
        // hands the continuation to the loop at once, so no test sleeps and the asked time can
        // still be checked.
        return std::make_unique<CheckOutCubit>(test::checkOutServicesOf(registry, auth, clock),
                                               BackgroundCalls(worker, loop),
                                               [this](std::chrono::milliseconds wait, std::function<void()> then) {
                                                   waits.push_back(wait);
                                                   loop->dispatch(std::move(then));
                                               });
    }

    // The ASSERT ends only this helper: the failure is recorded, but the calling test goes on to
    // its next line.
    void settle() { ASSERT_TRUE(loop->settle(*worker)); }
    void start() {
        cubit->init();
        settle();
    }
    void scan(const std::string& code) {
        cubit->handleScannedBarcode(code);
        settle();
    }
    // The cashier sets the price of every row of the product, `yen` off.
    void changePrice(const std::string& code, int64_t yen) {
        // Only the first matching row is handed over; the cubit carries the change to the
        // product's other rows. Coupon rows are skipped before their product is asked for.
        for (const auto& row : state().cartItems) {
            if (row->isCoupon() || row->product()->code() != code) continue;
            cubit->updateItemAndItsRelated(std::make_shared<const ChangedPriceCartItemDto>(
                row->product(),
                CartItemValues{.idRM = row->idRM(), .staffDiscountRM = StaffDiscountDto::fromYen(yen)}));
            settle();
            // Leaving here is necessary, not just quicker: the update has replaced the cart this
            // loop was running over.
            return;
        }
        FAIL() << "no row of " << code;
    }
    // Renaming makes statements on the table fail but keeps its rows, so a test can rename it back
    // and find the data as it was.
    void breakTable(const std::string& table) { exec("ALTER TABLE " + table + " RENAME TO " + table + "_gone"); }

    // Returns a reference that follows the cubit. A test that compares with an earlier moment has
    // to copy the state first, as the ones with a `before` do.
    const CheckOutState& state() const { return cubit->state(); }
    std::vector<std::string> cart() const { return describe(state().cartItems); }
    std::string message() const { return state().outcome.failure; }
    std::string memberCode() const { return state().customer ? state().customer->codeRM.value_or("") : ""; }
    // -1 stands for no cashier, as the empty string does for no member above.
    int64_t cashierId() const { return state().cashier ? state().cashier->id() : -1; }
    // The row the cashier sees at `position`.
    CartItem shown(std::size_t position) const { return state().cartItems.at(position); }
    // Writes the hold alone, with no product rows behind it. That is enough for the start-up to
    // report a waiting cart.
    void holdCart() { exec("INSERT INTO reserved (cashier_id, pos_id) VALUES (5, '" + posRow.idRM + "')"); }

    // The order of these members matters. `preferences` asks the folder for its path while it is
    // being built, and destruction runs backwards, so the subscription and the cubit go before the
    // worker, the loop and the services.
    test::TempFolder folder;
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>(folder.path());
    std::shared_ptr<LocalService> local;
    std::shared_ptr<AuthService::LoginTokens> loginTokens;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::vector<std::chrono::milliseconds> waits;
    std::vector<CheckOutState> published;
    std::unique_ptr<CheckOutCubit> cubit;
    Subscription seen;
};

// One scan into a sale begun with `arrange`, and what it publishes.
struct ScanCase {
    const char* name;
    // Runs after the start-up and before the scan under test; left empty, the scan meets an empty
    // cart.
    std::function<void(CheckOutCubitTest&)> arrange;
    std::string scanned;
    std::vector<std::string> cart;
    // From here on the defaults describe a quiet scan: no message, no member, the register's own
    // cashier and no notice.
    std::string message = {};
    std::string member = {};
    int64_t cashier = 5;
    std::size_t notices = 0;
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

class CheckOutScanTest : public CheckOutCubitTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(CheckOutScanTest, PublishesWhatTheCodeIs) {
    const ScanCase& c = GetParam();
    start();
    if (c.arrange) c.arrange(*this);
    // Kept before the scan so the same register object can be asked for afterwards, not just an
    // equal one.
    const auto pos = state().pos;
    ASSERT_NE(pos, nullptr);
    scan(c.scanned);
    EXPECT_EQ(cart(), c.cart);
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(memberCode(), c.member);
    EXPECT_EQ(cashierId(), c.cashier);
    // A state without notices and one with an empty list both count as 0 here.
    EXPECT_EQ(state().strategyItems ? state().strategyItems->size() : 0u, c.notices);
    EXPECT_FALSE(state().isLoading) << "the overlay goes away";
    EXPECT_EQ(state().pos, pos) << "the register stays";
}

// Builds an `arrange` step that scans one code. The code is copied into the step, since the step
// runs long after this call has returned.
const auto kScanned = [](const std::string& code) { return [code](CheckOutCubitTest& sale) { sale.scan(code); }; };

// The kind follows from the length. "49012345678940000" begins with the tea's thirteen digits, yet
// its seventeen make it a coupon: the tea is not added and the message is the coupon's. Fourteen
// characters belong to no kind and get a message of their own.
INSTANTIATE_TEST_SUITE_P(
    Codes, CheckOutScanTest,
    ::testing::Values(
        ScanCase{"Product", {}, kTea, {"plain " + kTea}},
        ScanCase{"SameProductTwiceIsTwoRowsNewestFirst", kScanned(kTea), kTea, {"plain " + kTea, "plain " + kTea}},
        ScanCase{"ChangedPriceProductAgainKeepsThePrice",
                 [](CheckOutCubitTest& sale) {
                     // The second scan finds a row of the same product in the cart and takes its
                     // price over, so both rows read -100.
                     sale.scan(kTea);
                     sale.changePrice(kTea, 100);
                 },
                 kTea,
                 {"changed " + kTea + " -100", "changed " + kTea + " -100"}},
        ScanCase{"MemberTurnsRowsIntoNegotiatedOnes",
                 [](CheckOutCubitTest& sale) {
                     // Rows that a member's card turns into negotiated ones raise no notice in
                     // this case; a product scanned after the member, as in the next case, raises
                     // one.
                     sale.scan(kTea);
                     sale.scan(kRice);
                 },
                 kMemberCode,
                 {"plain " + kRice, "negotiated " + kTea},
                 "",
                 kMemberCode},
        ScanCase{"ProductOfTheMembersNegotiatedPriceIsAnnounced",
                 kScanned(kMemberCode),
                 kTea,
                 {"negotiated " + kTea},
                 "",
                 kMemberCode,
                 5,
                 1},
        ScanCase{"StaffCardChangesTheCashier", {}, kOtherStaffCode, {}, "", "", 6},
        ScanCase{"BlockedStaffCardKeepsTheCashier", {}, kBlockedCode, {}, "Employee account is locked"},
        ScanCase{"Coupon", kScanned(kTea), kTenPercentOnTea, {"coupon " + kTenPercentOnTea + " on 1", "plain " + kTea}},
        ScanCase{"CouponWithBlanksAround",
                 kScanned(kTea),
                 " " + kTenPercentOnTea + "\r\n",
                 {"coupon " + kTenPercentOnTea + " on 1", "plain " + kTea}},
        ScanCase{"SwitchedOffCoupon",
                 kScanned(kTea),
                 kSwitchedOff,
                 {"plain " + kTea},
                 "クーポン" + kSwitchedOff + " Coupon has been already used"},
        ScanCase{"SeventeenDigitsAreACouponNeverAProduct",
                 kScanned(kTea),
                 "49012345678940000",
                 {"plain " + kTea},
                 "Mã coupon không tồn tại"},
        ScanCase{"UnknownProduct", kScanned(kTea), "4900000000000", {"plain " + kTea}, "Product code does not exist"},
        ScanCase{"UnknownMember", {}, "20000000000000000099", {}, "Customer code does not exist"},
        ScanCase{"UnknownStaff", {}, "100000000000099", {}, "Employee code does not exist"},
        ScanCase{"FourteenCharacters", kScanned(kTea), "49012345678941", {"plain " + kTea}, "Barcode does not exist"},
        ScanCase{"DatabaseFailure",
                 [](CheckOutCubitTest& sale) {
                     // Scanned while the table still answers, so the failed scan has a row it must
                     // leave alone.
                     sale.scan(kTea);
                     sale.breakTable("products");
                 },
                 kRice,
                 {"plain " + kTea},
                 "An unspecified error occurred on the server side"},
        ScanCase{"CouponDatabaseFailure",
                 [](CheckOutCubitTest& sale) {
                     sale.scan(kTea);
                     sale.breakTable("coupons");
                 },
                 kTenPercentOnTea,
                 {"plain " + kTea},
                 "An unspecified error occurred on the server side"}),
    [](const ::testing::TestParamInfo<ScanCase>& tested) { return std::string(tested.param.name); });

TEST_F(CheckOutCubitTest, BlankScansChangeAndShowNothing) {
    start();
    scan(kTea);
    // Counting the published states also catches a state published again without any difference,
    // which comparing carts would miss.
    const std::size_t before = published.size();
    // The last one is the ideographic space, which has to count as blank like the ASCII ones.
    for (const std::string blank : {"", "   ", "\t\r\n", "\u3000"}) scan(blank);
    EXPECT_EQ(published.size(), before);
    EXPECT_EQ(cart(), std::vector<std::string>{"plain " + kTea});
    EXPECT_FALSE(state().outcome.failed()) << message();
}

TEST_F(CheckOutCubitTest, StaffCardWaitsItsSecondLoadingThenChangesTheCashierOnTheRegister) {
    start();
    scan(kOtherStaffCode);
    // Exactly one wait of a second was asked for; the fixture's timer notes it and goes on without
    // waiting.
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1000)});
    ASSERT_GE(published.size(), 2u);
    // The state before the last is the loading one: the overlay was up while the cashier was being
    // changed.
    EXPECT_TRUE(published[published.size() - 2].isLoading);
    EXPECT_EQ(state().cashierChanges, 1u);
    // Read from the database, as the change must reach the register's row and not only the state
    // on screen.
    EXPECT_EQ(committed("SELECT user_id FROM pos WHERE id = '" + posRow.idRM + "'")[0]["user_id"], 6);
    scan(kOtherStaffCode);
    EXPECT_EQ(state().cashierChanges, 2u) << "the same card again is another change";
}

TEST_F(CheckOutCubitTest, ScansArrivingWhileALookupWaitsRunAfterItOnTheCartItLeft) {
    start();
    {
        // With the worker held, both scans are certain to be waiting before the first lookup runs.
        Gate gate(*worker);
        cubit->handleScannedBarcode(kTea);
        cubit->handleScannedBarcode(kRice);
        EXPECT_TRUE(state().cartItems.empty()) << "the lookups wait";
        // Opened before settling, because settling needs the worker that the gate is still
        // holding.
        gate.open();
        settle();
    }
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kRice, "plain " + kTea}));

    {
        Gate gate(*worker);
        // The tea must be looked up for the cart the member's scan leaves behind. Judged by the
        // cart at the moment of its scan, when no member was there, it would come out plain.
        cubit->handleScannedBarcode(kMemberCode);
        cubit->handleScannedBarcode(kTea);
        gate.open();
        settle();
    }
    // The second tea came after the member: at the member's price, announced.
    EXPECT_EQ(cart(), (std::vector<std::string>{"negotiated " + kTea, "plain " + kRice, "negotiated " + kTea}));
    EXPECT_EQ(memberCode(), kMemberCode);
    ASSERT_TRUE(state().strategyItems.has_value());
    // Two negotiated tea rows are in the cart by now, but the notice names only the one product.
    EXPECT_EQ(state().strategyItems->size(), 1u);
}

TEST_F(CheckOutCubitTest, EditsWaitingBehindAScanChangeTheRowTheCashierSaw) {
    start();
    scan(kTea);
    scan(kTenPercentOnTea);
    scan(kRice);
    ASSERT_EQ(cart(),
              (std::vector<std::string>{"plain " + kRice, "coupon " + kTenPercentOnTea + " on 2", "plain " + kTea}));
    // These are the rows at positions 0 and 1 as the cashier saw them. By the time the edits run,
    // the new tea has pushed them to 1 and 2.
    const CartItem rice = shown(0);
    const CartItem coupon = shown(1);
    {
        Gate gate(*worker);
        cubit->handleScannedBarcode(kTea);  // lands on top, moving every row down
        // The copy still carries the rice's old position 0, where the new tea now lies. Going by
        // position would give the tea three units; the expected cart has "x3" on the rice.
        auto more = rice->copyWith({.quantity = 3});
        cubit->updateQuantity(more);
        cubit->removeCartItem(coupon);
        gate.open();
        settle();
    }
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kTea, "plain " + kRice + " x3", "plain " + kTea}));

    // A row that is gone changes nothing.
    cubit->removeCartItem(coupon);
    // The coupon row was removed above, so this edit has no row left to land on.
    cubit->updateQuantity(coupon->copyWith({.quantity = 2}));
    settle();
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kTea, "plain " + kRice + " x3", "plain " + kTea}));
    // Nor does a quantity below one.
    const std::size_t before = published.size();
    // Both edits name a row that does exist, so it is the quantity alone that stops them, and
    // without publishing anything.
    cubit->updateQuantity(shown(1)->copyWith({.quantity = 0}));
    cubit->updateQuantity(shown(1)->copyWith({.quantity = -1}));
    settle();
    EXPECT_EQ(published.size(), before);
}

TEST_F(CheckOutCubitTest, RemovingAProductRowTakesItsCouponsAlong) {
    start();
    scan(kRice);
    scan(kFiveHundredOnRice);
    scan(kTea);
    scan(kTenPercentOnTea);
    ASSERT_EQ(cart(), (std::vector<std::string>{"coupon " + kTenPercentOnTea + " on 1", "plain " + kTea,
                                                "coupon " + kFiveHundredOnRice + " on 3", "plain " + kRice}));
    // Row 3 is the rice, and the coupon above it reads "on 3", so both go. The two rows on top
    // keep their positions, which is why the tea's coupon still reads "on 1".
    cubit->removeCartItem(shown(3));
    settle();
    EXPECT_EQ(cart(), (std::vector<std::string>{"coupon " + kTenPercentOnTea + " on 1", "plain " + kTea}));
}

// What a start-up finds on the register, and what it shows.
struct StartCase {
    const char* name;
    std::function<void(CheckOutCubitTest&)> arrange;
    // -1 when the start-up ends without a cashier.
    int64_t cashier;
    // The underscore is there because `register` is a reserved word.
    bool register_;
    bool reserved;
    std::string message;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class CheckOutStartTest : public CheckOutCubitTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CheckOutStartTest, PublishesWhatItCouldReadAndSaysWhatItCouldNot) {
    const StartCase& c = GetParam();
    // Runs before start(), unlike in the scan cases: it shapes what the start-up reads.
    if (c.arrange) c.arrange(*this);
    start();
    ASSERT_FALSE(published.empty());
    EXPECT_TRUE(published.front().isLoading);
    EXPECT_FALSE(state().isLoading) << "the overlay goes away";
    EXPECT_EQ(cashierId(), c.cashier);
    EXPECT_EQ(state().pos ? state().pos->idRM : "", c.register_ ? posRow.idRM : "");
    EXPECT_EQ(state().reserved, c.reserved);
    EXPECT_EQ(message(), c.message);
    EXPECT_TRUE(state().cartItems.empty());
}

// A read that fails costs only what it would have brought: with the holds unreadable, cashier and
// register are still shown. Without the register's row there is neither, since the cashier is
// found through it.
INSTANTIATE_TEST_SUITE_P(
    Registers, CheckOutStartTest,
    ::testing::Values(StartCase{"CashierOnTheRegister", {}, 5, true, false, ""},
                      StartCase{"HeldCartWaiting", [](CheckOutCubitTest& sale) { sale.holdCart(); }, 5, true, true, ""},
                      StartCase{"NoCashierOnTheRegister",
                                [](CheckOutCubitTest& sale) { sale.exec("UPDATE pos SET user_id = NULL"); }, -1, true,
                                false, "Enter or scan the employee code"},
                      // The user service logs a failed read and answers nobody.
                      StartCase{"StaffUnreadable", [](CheckOutCubitTest& sale) { sale.breakTable("up_users"); }, -1,
                                true, false, "Enter or scan the employee code"},
                      StartCase{"HeldCartsUnreadable", [](CheckOutCubitTest& sale) { sale.breakTable("reserved"); }, 5,
                                true, false, "An unspecified error occurred on the server side"},
                      StartCase{"RegisterUnreadable", [](CheckOutCubitTest& sale) { sale.breakTable("pos"); }, -1,
                                false, false, "An unspecified error occurred on the server side"}),
    [](const ::testing::TestParamInfo<StartCase>& tested) { return std::string(tested.param.name); });

TEST_F(CheckOutCubitTest, WithoutACashierNoPaymentStartsUntilAStaffCardIsScanned) {
    // Done before start(), so the start-up finds a register with nobody on it.
    exec("UPDATE pos SET user_id = NULL");
    start();
    scan(kTea);
    int started = 0;
    // One press of the payment button. It counts a payment that opened and ends it again as
    // unpaid, so that the next press starts from the same sale.
    const auto pay = [&] {
        const unsigned asked = cubit->startPayment();
        settle();
        // startPayment() returns a number, and the state repeats it once that press has been
        // answered. This tells a refused press from one still under way. The ASSERT leaves only
        // the lambda.
        ASSERT_EQ(state().payment.answered, asked) << "answered, whether it opened or not";
        if (!cubit->paymentRunning()) return;
        ++started;
        cubit->endPayment(false);  // let go at once
        settle();
    };
    pay();
    EXPECT_EQ(started, 0);
    EXPECT_EQ(message(), "Enter or scan the employee code");
    EXPECT_EQ(cart(), std::vector<std::string>{"plain " + kTea}) << "the sale stays";
    EXPECT_FALSE(cubit->paymentRunning());

    scan(kOtherStaffCode);
    EXPECT_EQ(cashierId(), 6);
    EXPECT_EQ(message(), "") << "the cashier is there now";
    pay();
    EXPECT_EQ(started, 1);
}

TEST_F(CheckOutCubitTest, APaymentFreezesTheCartScansWaitForTheNextSale) {
    // Held before the start-up, so the flag is already set and its survival through the payment
    // can be checked below.
    holdCart();
    start();
    scan(kMemberCode);
    scan(kRice);
    cubit->startPayment();
    settle();
    EXPECT_TRUE(cubit->paymentRunning());
    EXPECT_EQ(describe(state().cartItems), std::vector<std::string>{"plain " + kRice});

    // The scan is neither refused nor lost: it waits, and the cart being paid does not change
    // under the payment.
    scan(kTea);
    EXPECT_EQ(cart(), std::vector<std::string>{"plain " + kRice}) << "frozen while the payment runs";

    const auto pos = state().pos;
    cubit->finishCheckOutProcess();
    settle();
    EXPECT_FALSE(cubit->paymentRunning());
    // The tea comes in plain although the paid sale had a member with a negotiated tea price: the
    // member left with that sale, before the waiting scan was looked up.
    EXPECT_EQ(cart(), std::vector<std::string>{"plain " + kTea}) << "the waiting scan begins the next sale";
    EXPECT_TRUE(state().finished);
    EXPECT_EQ(memberCode(), "");
    EXPECT_EQ(cashierId(), 5);
    EXPECT_TRUE(state().reserved);
    EXPECT_EQ(state().pos, pos);
    ASSERT_GE(published.size(), 2u);
    // The last state holds the tea; the one before it must be the empty cart, or the tea would
    // have been added to the sale already paid.
    EXPECT_TRUE(published[published.size() - 2].cartItems.empty()) << "the paid sale ended before the scan";
}

TEST_F(CheckOutCubitTest, APaymentThatEndsUnpaidLeavesTheSaleAndLetsTheWaitingScansIn) {
    start();
    scan(kRice);
    cubit->startPayment();
    settle();
    scan(kTea);
    EXPECT_EQ(cart(), std::vector<std::string>{"plain " + kRice});
    // `false` means nothing was paid, so the rice stays, and the tea scanned meanwhile lands on
    // top of it.
    cubit->endPayment(false);  // the dialog let it go
    settle();
    EXPECT_FALSE(cubit->paymentRunning());
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kTea, "plain " + kRice}));
    EXPECT_FALSE(state().finished);
}

TEST_F(CheckOutCubitTest, ACouponScanKeepsTheRestOfTheSaleAsItWas) {
    holdCart();
    start();
    scan(kMemberCode);
    scan(kTea);
    scan(kRice);
    // A copy, since the scan below replaces the state. The tea scanned after the member has left a
    // notice in it that nobody has cleared yet.
    const CheckOutState before = state();
    ASSERT_TRUE(before.reserved);
    ASSERT_TRUE(before.strategyItems.has_value());
    scan(kFiveHundredOnRice);
    EXPECT_EQ(cart(), (std::vector<std::string>{"coupon " + kFiveHundredOnRice + " on 1", "plain " + kRice,
                                                "negotiated " + kTea}));
    EXPECT_TRUE(state().reserved) << "the held cart still waits";
    EXPECT_EQ(state().pos, before.pos);
    // Compared as pointers: the member and the cashier are carried over and not read again.
    EXPECT_EQ(state().customer, before.customer);
    EXPECT_EQ(state().cashier, before.cashier);
    EXPECT_TRUE(state().strategyItems.has_value()) << "a notice not yet shown stays";
}

TEST_F(CheckOutCubitTest, APriceChangeRewritesEveryRowOfTheProductInPlace) {
    struct Case {
        const char* name;
        bool member;
        // The amount off the list price; a negative one raises it, so -50 sells the tea at 1,050.
        int64_t yen;
        std::vector<std::string> cart;
        double soldAt;  // one tea, before coupons
    };
    // With a member, the resulting price decides the kind of row. 1,000 - 200 = 800 is exactly the
    // negotiated price, so the rows become negotiated ones; 1,000 - 199 = 801 is one yen beside it
    // and stays a changed price. An amount of 0 gives plain rows even with a member.
    const std::vector<Case> cases = {
        {"a lower price",
         false,
         200,
         {"changed " + kTea + " -200", "plain " + kRice, "changed " + kTea + " x4 -200"},
         800},
        {"a higher price",
         false,
         -50,
         {"changed " + kTea + " 50", "plain " + kRice, "changed " + kTea + " x4 50"},
         1050},
        {"back to the list price", false, 0, {"plain " + kTea, "plain " + kRice, "plain " + kTea + " x4"}, 1000},
        {"onto the member's negotiated price",
         true,
         200,
         {"negotiated " + kTea, "plain " + kRice, "negotiated " + kTea + " x4"},
         800},
        {"one yen beside it",
         true,
         199,
         {"changed " + kTea + " -199", "plain " + kRice, "changed " + kTea + " x4 -199"},
         801},
        {"the list price with a member", true, 0, {"plain " + kTea, "plain " + kRice, "plain " + kTea + " x4"}, 1000},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the cart and drops the member of the previous case, so one start-up serves them
        // all.
        cubit->clearCheckOutInfo();
        if (c.member) scan(kMemberCode);
        scan(kTea);
        scan(kRice);
        scan(kTea);
        // Four units on the lower tea row show that the change keeps each row's own quantity.
        cubit->updateQuantity(shown(2)->copyWith({.quantity = 4}));
        settle();
        const auto rice = shown(1);
        // Only the lower tea row is handed over, and without a quantity. The tea at the top has to
        // follow, and the lower one must still be four.
        cubit->updateItemAndItsRelated(std::make_shared<const ChangedPriceCartItemDto>(
            shown(2)->product(), CartItemValues{.idRM = 2, .staffDiscountRM = StaffDiscountDto::fromYen(c.yen)}));
        settle();
        EXPECT_EQ(cart(), c.cart);
        EXPECT_DOUBLE_EQ(shown(0)->afterStaffDiscountPrice(), c.soldAt);
        EXPECT_DOUBLE_EQ(shown(2)->afterStaffDiscountPrice(), c.soldAt);
        EXPECT_EQ(shown(1), rice) << "the other product's row is left as it was";
    }
}

TEST_F(CheckOutCubitTest, APriceChangeWhoseLookupFailsLeavesTheRowsAndSaysSo) {
    start();
    scan(kMemberCode);
    scan(kTea);
    // Broken only after the tea is in the cart, so the lookup that fails is the one the price
    // change makes.
    breakTable("strategy_products");
    const auto before = shown(0);
    cubit->updateItemAndItsRelated(std::make_shared<const ChangedPriceCartItemDto>(
        shown(0)->product(), CartItemValues{.idRM = 0, .staffDiscountRM = StaffDiscountDto::fromYen(100)}));
    settle();
    // The same row object, not just an equal row: the failed change did not rebuild it.
    EXPECT_EQ(shown(0), before) << "the row is left as it was";
    EXPECT_EQ(cart(), std::vector<std::string>{"negotiated " + kTea});
    EXPECT_EQ(message(), "An unspecified error occurred on the server side");
}

TEST_F(CheckOutCubitTest, ANegotiatedPriceTakesEveryRowOfItsProductAndBecomesTheNewContractLine) {
    start();
    scan(kTea);
    scan(kRice);
    scan(kTea);
    // Changes both tea rows in the cart. The tea scanned next takes the price over, so three
    // changed rows wait for the negotiated price.
    changePrice(kTea, 100);
    scan(kTea);
    ASSERT_EQ(cart(), (std::vector<std::string>{"changed " + kTea + " -100", "changed " + kTea + " -100",
                                                "plain " + kRice, "changed " + kTea + " -100"}));
    StrategyProductDto price;
    // The creation time is left empty on purpose; the contract line compared below has to take it
    // from the clock.
    price.productCodeRM = kTea;
    price.customerCodeRM = kMemberCode;
    price.newPriceRM = 750;
    cubit->updatePriceNegotiation(price, "緑茶");
    settle();
    EXPECT_EQ(cart(), (std::vector<std::string>{"negotiated " + kTea, "negotiated " + kTea, "plain " + kRice,
                                                "negotiated " + kTea}));
    EXPECT_EQ(shown(0)->priceNoTax(), 750);
    ASSERT_NE(state().newNegotiation, nullptr);
    // Compared as JSON, so that all the fields written for the line are checked in one step.
    EXPECT_EQ(toJson(*state().newNegotiation),
              toJson(ContractProductDto{DateTime::local(2024, 3, 1, 9), 750, kTea, kMemberCode, "緑茶"}))
        << "a price without its time takes the clock's";

    // Cleared first: otherwise the line found at the end could be the one left from the first
    // price.
    cubit->clearNegotiation();
    EXPECT_EQ(state().newNegotiation, nullptr);
    price.productCodeRM = "4900000000000";
    cubit->updatePriceNegotiation(price, "なし");
    EXPECT_EQ(cart(), (std::vector<std::string>{"negotiated " + kTea, "negotiated " + kTea, "plain " + kRice,
                                                "negotiated " + kTea}));
    EXPECT_NE(state().newNegotiation, nullptr) << "a product not in the cart still makes its line";
}

TEST_F(CheckOutCubitTest, NoticesNameEachNegotiatedProductOfTheMemberOnce) {
    start();
    scan(kTea);
    scan(kRice);
    const std::size_t before = published.size();
    // Tea is in the cart and has a negotiated price on file, but that price belongs to a member
    // who is not there yet.
    cubit->checkStrategyProducts();
    EXPECT_EQ(published.size(), before) << "no member, no notice";

    cubit->changeCustomer(member());
    settle();
    EXPECT_EQ(state().customerChanges, 1u);
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kRice, "negotiated " + kTea}));
    scan(kTea);
    // Takes the notice away but not the prices: the rows stay negotiated, so the notice can be
    // worked out again below.
    cubit->clearStrategyItem();
    EXPECT_FALSE(state().strategyItems.has_value());
    EXPECT_EQ(state().customerChanges, 1u) << "a scan changes no member";

    cubit->checkStrategyProducts();
    ASSERT_TRUE(state().strategyItems.has_value());
    // Both tea rows are negotiated; the notice lists the product once.
    EXPECT_EQ(describe(*state().strategyItems), std::vector<std::string>{"negotiated " + kTea});
}

// Products picked in the finder (tea 101, rice 102), added to a sale begun with `arrange`.
struct PickCase {
    const char* name;
    // Runs when the tea and its coupon are already in the cart, so a case that needs an empty sale
    // clears it itself.
    std::function<void(CheckOutCubitTest&)> arrange;
    std::vector<int64_t> picked;
    std::vector<std::string> cart;
    std::vector<std::string> notices = {};
    std::string message = {};
};

void PrintTo(const PickCase& c, std::ostream* out) { *out << c.name; }

class CheckOutPickTest : public CheckOutCubitTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(CheckOutPickTest, ReadsThePickedProductsAgainAndAddsThemOnTop) {
    const PickCase& c = GetParam();
    start();
    scan(kTea);
    scan(kTenPercentOnTea);
    if (c.arrange) c.arrange(*this);
    // The products are added one after the other on top, so {101, 102} leaves the rice first and
    // the tea second. The two new rows move the old tea from position 1 to 3, and its coupon has
    // to read "on 3".
    cubit->addPickedProducts(c.picked);
    settle();
    EXPECT_EQ(cart(), c.cart);
    EXPECT_EQ(state().strategyItems ? describe(*state().strategyItems) : std::vector<std::string>{}, c.notices);
    EXPECT_EQ(message(), c.message);
    EXPECT_FALSE(state().isLoading);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, CheckOutPickTest,
    ::testing::Values(
        PickCase{"LastPickedEndsUpFirstAndTheCouponStaysOnItsTea",
                 {},
                 {101, 102},
                 {"plain " + kRice, "plain " + kTea, "coupon " + kTenPercentOnTea + " on 3", "plain " + kTea}},
        PickCase{"MembersPricesAreTakenAndAnnounced",
                 [](CheckOutCubitTest& sale) {
                     // Begins a fresh sale with the member, and settles so the member is in place
                     // before the picks are read.
                     sale.cubit->clearCheckOutInfo();
                     sale.cubit->changeCustomer(sale.member());
                     sale.settle();
                 },
                 {101, 102},
                 {"plain " + kRice, "negotiated " + kTea},
                 {"negotiated " + kTea}},
        PickCase{"ProductsNoLongerOnSaleAreLeftOut",
                 [](CheckOutCubitTest& sale) { sale.exec("UPDATE products SET deleted_at = now() WHERE id = 101"); },
                 {101, 102},
                 {"plain " + kRice, "coupon " + kTenPercentOnTea + " on 2", "plain " + kTea}},
        PickCase{"NoneLeftChangesNothing", {}, {999}, {"coupon " + kTenPercentOnTea + " on 1", "plain " + kTea}},
        PickCase{"FailedReadKeepsTheSaleAndSaysSo",
                 [](CheckOutCubitTest& sale) { sale.breakTable("products"); },
                 {101, 102},
                 {"coupon " + kTenPercentOnTea + " on 1", "plain " + kTea},
                 {},
                 "An unspecified error occurred on the server side"}),
    [](const ::testing::TestParamInfo<PickCase>& tested) { return std::string(tested.param.name); });

TEST_F(CheckOutCubitTest, AScanMadeWhilePickedProductsAreReadGoesInFirst) {
    start();
    {
        Gate gate(*worker);
        // Asked for before the scan, but it must end up on top of it. The gate opens by its
        // destructor at the end of this block, when both are waiting.
        cubit->addPickedProducts({102});
        cubit->handleScannedBarcode(kTea);
    }
    settle();
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kRice, "plain " + kTea}))
        << "the scan first, the picked product on top of it";
}

TEST_F(CheckOutCubitTest, ClearEmptiesTheSaleAndKeepsWhoAndWhere) {
    holdCart();
    start();
    scan(kMemberCode);
    scan(kTea);
    const auto pos = state().pos;
    // Read back below without settling: clearing takes effect within the call.
    cubit->clearCheckOutInfo();
    EXPECT_TRUE(state().cartItems.empty());
    EXPECT_EQ(state().customer, nullptr);
    EXPECT_FALSE(state().strategyItems.has_value());
    EXPECT_EQ(cashierId(), 5);
    EXPECT_TRUE(state().reserved);
    EXPECT_EQ(state().pos, pos);
}

TEST_F(CheckOutCubitTest, ProfitIsTheMarginOfWhatTheCartSellsFor) {
    start();
    // An empty cart sells for nothing; it has to give 0 and not a division by zero.
    EXPECT_EQ(cubit->profitPercentage(), 0) << "an empty cart";
    scan(kTea);
    EXPECT_EQ(cubit->profitPercentage(), 30) << "1,000 yen for a cost of 700";
    scan(kTenPercentOnTea);
    // The coupon lowers the price but not the cost: 200 of 900 is 22.2 %, given as 22.
    EXPECT_EQ(cubit->profitPercentage(), 22) << "900 yen after the coupon";
}

// A sale with a member, a negotiated price, a changed price and two coupons.
class HeldSaleTest : public CheckOutCubitTest {
public:
    void SetUp() override {
        CheckOutCubitTest::SetUp();
        // Needs the tables and the rice that the base's SetUp() has made, so it comes after it.
        coupon(43, kHundredOnRice, CouponType::amount, 100, {kRice});
        start();
        scan(kMemberCode);
        scan(kTea);
        scan(kRice);
        changePrice(kRice, 1000);
        scan(kFiveHundredOnRice);
        scan(kHundredOnRice);
        // The start every test of this class compares with. Both coupons lie on the rice at
        // position 2, and each later scan pushed the earlier rows down by one.
        ASSERT_EQ(cart(), (std::vector<std::string>{"coupon " + kHundredOnRice + " on 2",
                                                    "coupon " + kFiveHundredOnRice + " on 2",
                                                    "changed " + kRice + " -1000", "negotiated " + kTea}));
        ASSERT_EQ(message(), "");
    }

    int64_t stored(const std::string& table) { return count(table); }

    inline static const std::string kHundredOnRice = "30000000000000003";
};

TEST_F(HeldSaleTest, AHeldSaleComesBackAsItWasWithItsCashierAndMember) {
    // Copied before the hold, because the hold empties the sale that the restored one is compared
    // with.
    const CheckOutState before = state();
    cubit->saveReserved();
    settle();
    EXPECT_TRUE(state().cartItems.empty());
    EXPECT_EQ(state().customer, nullptr);
    EXPECT_TRUE(state().reserved) << "the button turns to its restore look";
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(stored("reserved"), 1);
    // The two products and the two coupons are stored in tables of their own, both tied to the one
    // hold.
    EXPECT_EQ(stored("reserved_product_link"), 2);
    EXPECT_EQ(stored("reserved_coupon_links"), 2);

    // Another cashier rings up meanwhile; the held sale brings its own back.
    scan(kOtherStaffCode);
    ASSERT_EQ(cashierId(), 6);
    cubit->getReserved();
    settle();
    EXPECT_EQ(cart(), describe(before.cartItems));
    // The texts of describe() do not show a negotiated price, so the prices are compared as well.
    // A coupon gives 0 to keep the positions of the two lists in step.
    const auto prices = [](const Cart& rows) {
        std::vector<int64_t> each;
        for (const auto& row : rows) each.push_back(row->isCoupon() ? 0 : row->priceNoTax());
        return each;
    };
    EXPECT_EQ(prices(state().cartItems), prices(before.cartItems));
    EXPECT_EQ(memberCode(), kMemberCode);
    EXPECT_EQ(cashierId(), 5);
    EXPECT_EQ(state().pos, before.pos);
    EXPECT_FALSE(state().reserved);
    EXPECT_FALSE(state().isLoading);
    ASSERT_TRUE(state().strategyItems.has_value()) << "the member's negotiated prices are announced";
    EXPECT_EQ(describe(*state().strategyItems), std::vector<std::string>{"negotiated " + kTea});
    EXPECT_EQ(stored("reserved"), 0) << "taken up once";
}

TEST_F(HeldSaleTest, ARestoreTakesTheMembersPriceOfTodayAndAnnouncesIt) {
    cubit->saveReserved();
    settle();
    // The price changes while the cart is held. A restore that used the price from the time of the
    // hold would bring back 800.
    exec("UPDATE strategy_products SET new_price = 750");
    cubit->getReserved();
    settle();
    EXPECT_EQ(cart(),
              (std::vector<std::string>{"coupon " + kHundredOnRice + " on 2", "coupon " + kFiveHundredOnRice + " on 2",
                                        "changed " + kRice + " -1000", "negotiated " + kTea}));
    EXPECT_EQ(shown(3)->priceNoTax(), 750);
    // priceNoTax() is the price before the cashier's discount; the 1,000 yen off are shown by the
    // row's text above.
    EXPECT_EQ(shown(2)->priceNoTax(), 10000) << "the cashier's price stays the cashier's";
    ASSERT_TRUE(state().strategyItems.has_value());
    ASSERT_EQ(state().strategyItems->size(), 1u);
    EXPECT_EQ(state().strategyItems->front()->strategyProduct()->newPrice(), 750);
}

// The member's prices are read for the restore before the held cart leaves
// its hold: a read that fails leaves the cart held and the sale as it was.
TEST_F(HeldSaleTest, ARestoreWhoseMembersPricesCannotBeReadLeavesTheCartHeld) {
    const CheckOutState before = state();
    cubit->saveReserved();
    settle();
    // A new sale on screen, so that the failed restore has something it must not replace.
    scan(kRice);
    breakTable("strategy_products");
    cubit->getReserved();
    settle();
    EXPECT_EQ(message(), "An unspecified error occurred on the server side");
    EXPECT_EQ(cart(), std::vector<std::string>{"plain " + kRice}) << "the sale on screen stays";
    EXPECT_TRUE(state().reserved) << "the held cart still waits";
    EXPECT_FALSE(state().isLoading);
    // The three counts are those of the untouched hold. A restore that took the cart out before
    // reading the prices would leave them lower.
    EXPECT_EQ(stored("reserved"), 1);
    EXPECT_EQ(stored("reserved_product_link"), 2);
    EXPECT_EQ(stored("reserved_coupon_links"), 2);

    exec("ALTER TABLE strategy_products_gone RENAME TO strategy_products");
    // The rice goes first, so the restored cart can be compared whole with the one that was held.
    cubit->clearCheckOutInfo();
    cubit->getReserved();
    settle();
    EXPECT_EQ(cart(), describe(before.cartItems)) << "restored once the prices can be read";
    EXPECT_EQ(stored("reserved"), 0);
}

// The sale rung up on a register whose connection runs through a relay that
// can cut the COMMIT of its next write: tea and rice, no member.
class HeldSaleOverRelayTest : public CheckOutCubitTest {
public:
    void SetUp() override {
        CheckOutCubitTest::SetUp();
        relay = test::CommitCuttingRelay::toTestServer();
        // A second register on the same database, reached through the relay. The test's own
        // statements do not pass it, so rows can be counted while the relay refuses connections.
        till = anotherRegister("machine-b", "レジ2", relay->conninfo(db.name()));
        server.registerClient(*till);
        CartServiceRegistration::initialize(*till);
        till->get<PosService>().addUserInfo({.userId = 5});
        // The subscription belongs to the base's cubit, which is about to be replaced. The new one
        // is not listened to, so `published` gets nothing more.
        seen.cancel();
        cubit = std::make_unique<CheckOutCubit>(
            test::checkOutServicesOf(*till, auth, clock), BackgroundCalls(worker, loop),
            [this](std::chrono::milliseconds, std::function<void()> then) { loop->dispatch(std::move(then)); });
        start();
        scan(kTea);
        scan(kRice);
        ringing = cart();
        ASSERT_EQ(ringing, (std::vector<std::string>{"plain " + kRice, "plain " + kTea}));
    }

    // The holder goes before the register it works on.
    void TearDown() override {
        // Lets queued work finish first. The cubit must then go by hand: it is a member of the
        // base class and would otherwise outlive `till`, which this class owns and destroys
        // earlier.
        settle();
        cubit.reset();
        CheckOutCubitTest::TearDown();
    }

    // Neither the write's answer nor the look-up comes through.
    void loseTheNextAnswerAndTheDatabase() {
        // The order of events is this: the COMMIT reaches the database, its answer is cut, and the
        // reconnect that would look the write up is refused. The cashier's side cannot tell
        // whether anything was stored.
        relay->cutNextCommit(test::CommitCuttingRelay::Cut::answerLost);
        relay->refuseConnections(true);
    }

    std::unique_ptr<test::CommitCuttingRelay> relay;
    std::unique_ptr<ServiceRegistry> till;
    std::vector<std::string> ringing;
};

TEST_F(HeldSaleOverRelayTest, AHoldOfUnknownOutcomeIsHeldOnceByTheNextPress) {
    loseTheNextAnswerAndTheDatabase();
    cubit->saveReserved();
    settle();
    EXPECT_EQ(relay->cuts(), 1);
    EXPECT_EQ(message(), S::current().err_com_outcome_unknown()) << "neither held nor not held";
    EXPECT_EQ(cart(), ringing) << "the sale stays on screen";
    EXPECT_FALSE(state().isLoading);
    // Counted directly in the database, past the relay: the write did go through although the
    // checkout cannot know it.
    EXPECT_EQ(count("reserved"), 1) << "stored all the same";

    relay->refuseConnections(false);
    // The second press has to look up what became of the first before it writes, or there would be
    // two holds of one sale.
    cubit->saveReserved();
    settle();
    EXPECT_EQ(message(), "");
    EXPECT_TRUE(state().cartItems.empty());
    EXPECT_TRUE(state().reserved);
    EXPECT_EQ(count("reserved"), 1) << "the second press holds no second cart";
    EXPECT_EQ(count("reserved_product_link"), 2);
}

TEST_F(HeldSaleOverRelayTest, ARestoreOfUnknownOutcomeBringsTheCartBackOnTheNextPress) {
    // This hold goes through undisturbed; only the restore's COMMIT is to be cut.
    cubit->saveReserved();
    settle();
    ASSERT_TRUE(state().reserved);

    loseTheNextAnswerAndTheDatabase();
    cubit->getReserved();
    settle();
    EXPECT_EQ(relay->cuts(), 1);
    EXPECT_EQ(message(), S::current().err_com_outcome_unknown());
    EXPECT_TRUE(state().cartItems.empty());
    // From here on the database holds the cart no more, so what the restore has read is the only
    // copy until the next press.
    EXPECT_EQ(count("reserved"), 0) << "the restore took the cart out of its hold";

    relay->refuseConnections(false);
    cubit->getReserved();
    settle();
    EXPECT_EQ(message(), "");
    EXPECT_EQ(cart(), ringing) << "the cart the restore read comes back, never lost";
    EXPECT_FALSE(state().reserved);
}

// A hold of unknown outcome holds the sale as it is: no payment, scan, other
// hold, restore or leaving until the hold is pressed again and settled; a
// hold found stored then clears the sale, so the paid cart can never come
// back from hold.
TEST_F(HeldSaleOverRelayTest, AHoldOfUnknownOutcomeRefusesEverythingButItsOwnLookUp) {
    loseTheNextAnswerAndTheDatabase();
    cubit->saveReserved();
    settle();
    ASSERT_EQ(message(), S::current().err_com_outcome_unknown());
    // The database is back before anything is tried, so the refusals below come from the unsettled
    // hold and not from a missing connection.
    relay->refuseConnections(false);
    ASSERT_TRUE(cubit->writeUnsettled());

    cubit->startPayment();
    settle();
    const int started = cubit->paymentRunning() ? 1 : 0;
    EXPECT_EQ(started, 0) << "hold, then pay: refused";
    EXPECT_EQ(message(), S::current().err_checkout_unsettled());
    // Each press is tried on its own against the same unsettled hold. All have to give the same
    // message and leave the cart alone.
    const struct {
        const char* name;
        std::function<void()> press;
    } refused[] = {
        {"scan", [this] { scan(kTea); }},
        {"restore", [this] { cubit->getReserved(); }},
        {"leave", [this] { cubit->refuseLeaving(); }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Tried before each press, so a clearing that slipped through would show in the cart
        // compared below.
        cubit->clearCheckOutInfo();  // refused too: the cart stays
        r.press();
        settle();
        EXPECT_EQ(message(), S::current().err_checkout_unsettled());
        EXPECT_EQ(cart(), ringing) << "the sale stays on screen";
    }
    EXPECT_EQ(count("reserved"), 1);
    // The refused payment left no order, so the held cart has not been paid as well.
    EXPECT_EQ(count("orders"), 0);

    // Holding again is the one way out: it looks the first write up, finds it stored and clears
    // the sale without writing a second hold.
    cubit->saveReserved();
    settle();
    EXPECT_FALSE(cubit->writeUnsettled());
    EXPECT_TRUE(state().cartItems.empty()) << "stored means finished: the held cart leaves the screen";
    EXPECT_EQ(count("reserved"), 1);
}

// A hold that stores nothing, and what the cashier then sees.
struct FailedHoldCase {
    const char* name;
    // Breaks one table or the register's row after the full sale is rung up, so the failure falls
    // into the hold and not into a scan.
    std::function<void(HeldSaleTest&)> arrange;
    std::string message;
};

void PrintTo(const FailedHoldCase& c, std::ostream* out) { *out << c.name; }

class FailedHoldTest : public HeldSaleTest, public ::testing::WithParamInterface<FailedHoldCase> {};

TEST_P(FailedHoldTest, LeavesTheSaleOnScreenWithItsMessage) {
    // A copy, since the failed hold may publish new states while the cart has to stay the same.
    const CheckOutState before = state();
    GetParam().arrange(*this);
    cubit->saveReserved();
    settle();
    EXPECT_EQ(cart(), describe(before.cartItems));
    EXPECT_EQ(memberCode(), kMemberCode);
    EXPECT_EQ(cashierId(), 5);
    EXPECT_FALSE(state().reserved);
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(message(), GetParam().message);
    // Whichever step fails, the row in `reserved` must not stay behind, or a hold without its rows
    // would be offered for restoring.
    EXPECT_EQ(committed("SELECT count(*) AS n FROM reserved")[0]["n"].get<int64_t>(), 0) << "all or nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Holds, FailedHoldTest,
    ::testing::Values(
        FailedHoldCase{"CouponRowsCannotBeStored", [](HeldSaleTest& sale) { sale.breakTable("reserved_coupon_links"); },
                       "An unspecified error occurred on the server side"},
        // The rows' repository wraps the database's failure in a kind of its own.
        FailedHoldCase{"ProductRowsCannotBeStored",
                       [](HeldSaleTest& sale) { sale.breakTable("reserved_product_link"); },
                       "An unspecified error occurred on the server side"},
        // The row is read again only after the kept copy was dropped.
        FailedHoldCase{"RegisterCannotBeRead",
                       [](HeldSaleTest& sale) { sale.changeRegisterRow("ALTER TABLE pos RENAME TO pos_gone"); },
                       "An unspecified error occurred on the server side"}),
    [](const ::testing::TestParamInfo<FailedHoldCase>& tested) { return std::string(tested.param.name); });

// A restore that the database refuses, pressed twice: each time the held
// cart stays held and the cashier reads the database's message; once the
// database answers again the cart comes back whole.
class FailedRestoreTest : public HeldSaleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedRestoreTest, KeepsTheHeldCartAndSaysTheDatabaseFailedEachTime) {
    const CheckOutState before = state();
    cubit->saveReserved();
    settle();
    ASSERT_TRUE(state().reserved);
    // The parameter is the name of the table that fails. The hold was stored before, so only the
    // restore meets the broken table.
    breakTable(GetParam());
    // The second press starts from what the first failure left behind. It has to meet the same
    // database error, not a cart already taken out or a flag already dropped.
    for (int press = 1; press <= 2; ++press) {
        cubit->getReserved();
        settle();
        EXPECT_EQ(message(), "An unspecified error occurred on the server side") << "press " << press;
        EXPECT_TRUE(state().reserved) << "press " << press << ": the cart still waits";
        EXPECT_FALSE(state().isLoading) << "press " << press;
        EXPECT_EQ(stored("reserved"), 1) << "press " << press;
    }
    // The table returns with its rows, so the third press can bring back the whole cart.
    exec(std::string("ALTER TABLE ") + GetParam() + "_gone RENAME TO " + GetParam());
    cubit->getReserved();
    settle();
    EXPECT_EQ(message(), "");
    EXPECT_EQ(cart(), describe(before.cartItems));
    EXPECT_EQ(stored("reserved"), 0);
}

INSTANTIATE_TEST_SUITE_P(Restores, FailedRestoreTest,
                         ::testing::Values("reserved_product_link", "reserved_coupon_links", "strategy_products"));

TEST_F(HeldSaleTest, APressQueuedBehindAHoldFindsNothingToHoldAndStoresNothing) {
    cubit->saveReserved();
    // Not settled in between: this press runs after the first has emptied the sale. It finds no
    // rows to store, says so, and leaves the first hold alone.
    cubit->saveReserved();
    settle();
    EXPECT_EQ(stored("reserved"), 1);
    EXPECT_TRUE(state().reserved);
    EXPECT_EQ(message(), "There is no information reserved");
}

TEST_F(CheckOutCubitTest, ARestoreWithoutAHeldCartKeepsTheSaleAndSaysSo) {
    holdCart();
    start();
    ASSERT_TRUE(state().reserved);
    // Removes the hold behind the checkout's back, so its flag still promises a cart that is no
    // longer there. The failed restore then corrects the flag.
    exec("DELETE FROM reserved");
    scan(kTea);
    cubit->getReserved();
    settle();
    EXPECT_EQ(cart(), std::vector<std::string>{"plain " + kTea});
    EXPECT_FALSE(state().reserved) << "nothing waits any more";
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(message(), "Error occurred");
}

TEST_F(CheckOutCubitTest, AnEditConfirmedAfterItsRowWasRemovedChangesNothing) {
    start();
    scan(kTea);
    scan(kTea);
    scan(kRice);
    // The cart is rice, newer tea, older tea, so this row has position 1.
    const CartItem edited = shown(1);  // the newer tea row, as the dialogs got it
    cubit->removeCartItem(edited);
    settle();
    ASSERT_EQ(cart(), (std::vector<std::string>{"plain " + kRice, "plain " + kTea}));
    const std::size_t before = published.size();

    // After the removal, position 1 belongs to the older tea, which is also the same product.
    // Finding the row by its position or by its product would change a row the cashier never
    // opened, so both edits have to be dropped.
    cubit->updateQuantity(edited->copyWith({.quantity = 3}));
    cubit->updateItemAndItsRelated(std::make_shared<const ChangedPriceCartItemDto>(
        edited->product(),
        CartItemValues{.idRM = edited->idRM(), .quantityRM = 1, .staffDiscountRM = StaffDiscountDto::fromYen(100)}));
    settle();
    EXPECT_EQ(cart(), (std::vector<std::string>{"plain " + kRice, "plain " + kTea}))
        << "the other tea row keeps its price";
    EXPECT_EQ(published.size(), before);
}

// What comes after a hold or restore whose answer was lost and could not be
// looked up.
enum class After {
    nextPress,    // the same page, the database back: the cashier presses again
    newPage,      // the page is made anew over the same register
    restart,      // the program starts again over its preferences
    restartAway,  // the program starts again while the database is still away
};

struct KeptCase {
    std::string name;
    bool restore;  // else a hold
    // answerLost: the write is stored and only its answer is missing. commitLost: nothing is
    // stored. The checkout sees the same in both cases.
    test::CommitCuttingRelay::Cut cut;
    After after;
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

// A register whose connection runs through a relay, whose unsettled writes
// are kept in a preferences folder that outlives its program: tea and rice
// rung up.
class KeptHoldTest : public CheckOutCubitTest, public ::testing::WithParamInterface<KeptCase> {
public:
    void SetUp() override {
        CheckOutCubitTest::SetUp();
        relay = test::CommitCuttingRelay::toTestServer();
        startTill();
        // The page is opened by the same helper that the cases use later, so its first opening
        // runs the same steps as a reopening.
        openPage();
        scan(kTea);
        scan(kRice);
        ringing = cart();
        ASSERT_EQ(ringing, (std::vector<std::string>{"plain " + kRice, "plain " + kTea}));
    }
    void TearDown() override {
        settle();
        cubit.reset();
        CheckOutCubitTest::TearDown();
    }

    void startTill() {
        // The kept writes are handed to the register from outside, so a later register over the
        // same folder finds what this one left.
        till = anotherRegister("machine-b", "レジ2", relay->conninfo(db.name()), nullptr, keptWrites());
        server.registerClient(*till);
        CartServiceRegistration::initialize(*till);
        till->get<PosService>().addUserInfo({.userId = 5});
    }
    void openPage() {
        seen.cancel();
        cubit = std::make_unique<CheckOutCubit>(
            test::checkOutServicesOf(*till, auth, clock), BackgroundCalls(worker, loop),
            [this](std::chrono::milliseconds, std::function<void()> then) { loop->dispatch(std::move(then)); });
        start();
    }
    void closePage() {
        settle();
        cubit.reset();
    }
    // Of the program only what it kept in the preferences is left.
    void restart() {
        // The page goes before the register it works on. The new register then gets nothing but
        // the folder and the database.
        closePage();
        till.reset();
        startTill();
        openPage();
    }
    std::shared_ptr<UnsettledWrites> keptWrites() const {
        // Built anew over the folder at each call, so a test reads what was kept there and not
        // what the running register has in memory.
        return std::make_shared<UnsettledWrites>(std::make_shared<PreferencesStore>(folder.path()));
    }
    // The till's connection ends and no new one gets through; the test's own
    // register connects again.
    void away() {
        relay->refuseConnections(true);
        // Refusing new connections leaves the existing one alive, so that one has to be ended as
        // well.
        loseConnection();
        try {
            // The test's own register lost its connection too. This statement takes the expected
            // error here, so the counts later in the test do not run into it.
            sql("SELECT 1");
        } catch (const DatabaseConnectionLostError&) {}
    }
    void hold() {
        cubit->saveReserved();
        settle();
    }
    void restore() {
        cubit->getReserved();
        settle();
    }

    // Hides the base's member of the same name: the unsettled writes go here, while the base's
    // preferences stay in the base's own folder.
    test::TempFolder folder;
    std::unique_ptr<test::CommitCuttingRelay> relay;
    std::unique_ptr<ServiceRegistry> till;
    std::vector<std::string> ringing;
};

TEST_P(KeptHoldTest, TheCartIsNeitherLostNorDoubledWhateverComesNext) {
    const KeptCase& c = GetParam();
    // Whether the database carried the write out. The checkout cannot know this, but the messages
    // and carts expected later depend on it.
    const bool stored = c.cut == test::CommitCuttingRelay::Cut::answerLost;
    // A restore needs a held cart, so one is stored first, while the relay still lets the write
    // and its answer through.
    if (c.restore) {
        hold();
        ASSERT_TRUE(state().reserved);
    }
    relay->cutNextCommit(c.cut);
    relay->refuseConnections(true);
    c.restore ? restore() : hold();
    ASSERT_EQ(relay->cuts(), 1);
    ASSERT_EQ(message(), S::current().err_com_outcome_unknown());
    ASSERT_TRUE(cubit->writeUnsettled());
    ASSERT_EQ(keptWrites()->all().size(), 1u) << "kept in the preferences, not only by the page";
    EXPECT_EQ(keptWrites()->all()[0].kind, c.restore ? "restore" : "hold");

    if (c.after == After::nextPress) {
        // Pressed again while the database is still away: the press says why the cart waits.
        c.restore ? restore() : hold();
        EXPECT_EQ(message(), S::current().err_com_outcome_unknown());
        EXPECT_TRUE(cubit->writeUnsettled());
        EXPECT_EQ(keptWrites()->all().size(), 1u);
        // A hold in doubt leaves its cart on screen. A restore in doubt shows nothing, because the
        // hold before it had emptied the sale.
        EXPECT_EQ(cart(), c.restore ? std::vector<std::string>{} : ringing);
    }
    // In the restart_away case the database stays out of reach until the refusals have been
    // checked.
    if (c.after != After::restartAway) relay->refuseConnections(false);
    switch (c.after) {
        case After::nextPress:
            break;
        case After::newPage:
            closePage();
            openPage();
            break;
        case After::restart:
            restart();
            break;
        case After::restartAway:
            // Started with its database, which goes away again before the page opens.
            closePage();
            till.reset();
            // Let through for a moment, because the register is started with its database; away()
            // then cuts it off again before the page opens.
            relay->refuseConnections(false);
            startTill();
            away();
            openPage();
            break;
    }

    if (c.after == After::newPage || c.after == After::restart) {
        // Settled as the page opens, before the cashier can act.
        EXPECT_TRUE(keptWrites()->all().empty()) << "settled, so forgotten";
        EXPECT_FALSE(cubit->writeUnsettled());
        EXPECT_FALSE(state().isLoading);
        const S& s = S::current();
        // A restore that was stored has emptied the hold, so the kept cart must come onto the
        // screen. One that was not stored leaves the cart held and the screen empty.
        if (c.restore) {
            EXPECT_EQ(message(), stored ? s.checkout_kept_restore_taken() : s.checkout_kept_restore_still_held());
            EXPECT_EQ(cart(), stored ? ringing : std::vector<std::string>{});
            EXPECT_EQ(state().reserved, !stored);
        } else {
            // For a hold it is the other way round: stored means an empty screen and a waiting
            // cart; not stored means the cart is rung up again from what was kept.
            EXPECT_EQ(message(), stored ? s.checkout_kept_hold_stored() : s.checkout_kept_hold_not_stored());
            EXPECT_EQ(cart(), stored ? std::vector<std::string>{} : ringing);
            EXPECT_EQ(state().reserved, stored);
        }
    } else if (c.after == After::restartAway) {
        // Still unknown: the cart waits on the checkout, and nothing repeats or drops it.
        EXPECT_EQ(message(), S::current().err_com_outcome_unknown());
        EXPECT_TRUE(cubit->writeUnsettled());
        EXPECT_EQ(keptWrites()->all().size(), 1u);
        EXPECT_EQ(cart(), ringing) << "the cart the write was for";
        // Clearing would drop the only cart on screen while its fate is unknown, so it is refused,
        // with the message for an unsettled write.
        cubit->clearCheckOutInfo();
        settle();
        EXPECT_EQ(message(), S::current().err_checkout_unsettled());
        EXPECT_EQ(cart(), ringing);
        // Its own button, still away: the press says why the cart waits, and drops nothing.
        c.restore ? restore() : hold();
        EXPECT_EQ(message(), S::current().err_com_outcome_unknown());
        EXPECT_TRUE(cubit->writeUnsettled());
        EXPECT_EQ(keptWrites()->all().size(), 1u);
        EXPECT_EQ(cart(), ringing);
        relay->refuseConnections(false);
    }

    // The cashier's natural next step: the cart on screen is held again, a
    // held cart is restored.
    if (c.restore) {
        // After a stored restore on a new page or after a restart, the cart is already on screen
        // and settled. Another press would look for a hold that is gone, so restore() is left out.
        if (state().cartItems.empty() || cubit->writeUnsettled()) restore();
    } else {
        // An empty cart here means the first hold was found stored. Otherwise the cart is held
        // again, and that must still end in a single hold.
        if (!state().cartItems.empty()) {
            hold();
            EXPECT_EQ(message(), "");
        }
        EXPECT_TRUE(state().cartItems.empty());
        EXPECT_TRUE(state().reserved);
        EXPECT_EQ(count("reserved"), 1) << "held once";
        EXPECT_EQ(count("reserved_product_link"), 2);
        // Brings the held cart back, so the hold cases end in the same place as the restore cases
        // and share the checks below.
        restore();
    }
    EXPECT_NE(message(), S::current().err_com_outcome_unknown());
    EXPECT_EQ(cart(), ringing) << "the cart comes back, never lost";
    EXPECT_FALSE(state().reserved);
    EXPECT_EQ(count("reserved"), 0) << "taken up once";
    EXPECT_FALSE(cubit->writeUnsettled());
    EXPECT_TRUE(keptWrites()->all().empty());
}

INSTANTIATE_TEST_SUITE_P(HoldsAndRestores, KeptHoldTest, ::testing::ValuesIn([] {
                             using Cut = test::CommitCuttingRelay::Cut;
                             std::vector<KeptCase> cases;
                             const struct {
                                 const char* name;
                                 After after;
                             } afters[] = {{"next_press", After::nextPress},
                                           {"new_page", After::newPage},
                                           {"restart", After::restart},
                                           {"restart_away", After::restartAway}};
                             // Two kinds of write, two ways to cut and four ways to go on make 16
                             // cases, named like "hold_stored_next_press". The names use
                             // underscores because GoogleTest allows only letters, digits and
                             // underscores in them.
                             for (const bool restore : {false, true}) {
                                 for (const Cut cut : {Cut::answerLost, Cut::commitLost}) {
                                     for (const auto& a : afters) {
                                         cases.push_back(
                                             KeptCase{std::string(restore ? "restore_" : "hold_") +
                                                          (cut == Cut::answerLost ? "stored_" : "not_stored_") + a.name,
                                                      restore, cut, a.after});
                                     }
                                 }
                             }
                             return cases;
                         }()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace pos
