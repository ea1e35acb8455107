/*
 * Drives a payment from the cart to the committed rows and checks what is stored, what is refused
 * and what is left after a failure. A payment writes the order header, its lines, the coupon
 * links, the coupons' states, the negotiated price's use count and the member's points in one
 * transaction, so the tests look for all of it or none. Order codes are a day plus a number drawn
 * under that day's lock, which the tests with several registers, threads and clocks put under
 * strain. Later fixtures end the connection before a chosen step, make the server refuse a write,
 * or cut the COMMIT on its way.
 */
#include "application/sale/check_out_service.h"

#include <atomic>
#include <barrier>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "application/register/activity_logs_service.h"
#include "application/register/store_service.h"
#include "application/sale/apply_coupon_service.h"
#include "application/sale/check_out_failure_message.h"
#include "application/sale/rollback_order_service.h"
#include "application/sale/sale_db_fixture.h"
#include "domain/core/coupon_exceptions.h"
#include "domain/core/database_error.h"
#include "domain/core/failure_kind.h"
#include "domain/core/payment_exceptions.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "generated/s.h"
#include "infrastructure/impl_repositories/local_coupon_order_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_coupon_repository_impl.h"
#include "platform/debug_log.h"
#include "platform/service_registry.h"
#include "support/commit_cutting_relay.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";
const std::string kRice = "4909876543210";
// These three codes belong to the coupons that SetUp stores with the ids 41, 42 and 43; the SQL in
// the tests addresses coupons by id, the carts by code.
const std::string kTenPercentOnTea = "30000000000000001";
const std::string kFiveHundredOnRice = "30000000000000002";
const std::string kFiftyOnRice = "30000000000000003";
// Fixed, not generated, so that a stored line can be compared with the price it was sold at.
const std::string kPriceUuid = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

// Check-out over a store's database: tea at 1,000 yen and rice at 10,000
// yen (10 %), a 10 % coupon on tea, 500 and 50 yen coupons on rice, and a
// price of 800 yen for tea negotiated for the member.
class CheckOutServiceDbTest : public test::SaleDbTest {
protected:
    // The base provides the store, the register, the cashier and the member. The negotiated price
    // starts with a count of 3, so one use shows as 4 and a sale that was undone shows as 3 again.
    void SetUp() override {
        SaleDbTest::SetUp();
        product(101, kTea, 1000);
        product(102, kRice, 10000);
        coupon(41, kTenPercentOnTea, CouponType::percentage, 10, {kTea});
        coupon(42, kFiveHundredOnRice, CouponType::amount, 500, {kRice});
        coupon(43, kFiftyOnRice, CouponType::amount, 50, {kRice});
        sql("INSERT INTO strategy_products (id, created_strategy_user_code, new_price, product_code,"
            " created_strategy_store_code, customer_code, created_time, count, store_id)"
            " VALUES ($1, $2, 800, $3, 'S001', $4, '2024-02-20 10:00:00', 3, 1)",
            {kPriceUuid, kCashierCode, kTea, kMember});
    }

    CheckOutService& checkOut() { return service<CheckOutService>(); }

    // An empty result means that the sale was not stored; some failures are thrown instead, so
    // tests use has_value() for the one and EXPECT_THROW for the other. The amount received is
    // fixed at 20,000 yen, more than any cart passed here costs.
    std::optional<OrderDto> pay(const Cart& cart, const std::optional<CustomerDto>& buyer, int64_t storeId = 1) {
        return checkOut().processPayment(cashier(), buyer, cart, cash(), 20000, storeId);
    }

    // The price is read from the database and dereferenced at once, so its row must exist. Without
    // an amount the staff discount is a null pointer, which is not the same row value as a
    // discount of 0 yen.
    CartItem negotiatedTea(std::optional<int64_t> staffYen) {
        auto price = std::make_shared<const StrategyProductDto>(
            *registry.get<LocalStrategyProductRepository>().getLatestByProductCodeAndCustomerCode(kMember, kTea));
        return std::make_shared<const StrategyCartItemDto>(
            price, stocked(kTea),
            CartItemValues{.staffDiscountRM = staffYen ? StaffDiscountDto::fromYen(*staffYen) : nullptr});
    }

    int64_t couponStatus(int64_t id) {
        return committed("SELECT status FROM coupons WHERE id = " + std::to_string(id))[0]["status"].get<int64_t>();
    }
    int64_t priceCount() { return committed("SELECT count FROM strategy_products")[0]["count"].get<int64_t>(); }

    // Nothing of a sale is stored and nothing it would change has changed.
    void expectNothingStored() {
        EXPECT_EQ(count("orders"), 0);
        EXPECT_EQ(count("order_product_links"), 0);
        EXPECT_EQ(count("order_coupon_links"), 0);
        EXPECT_EQ(memberPoints(), 120);
        EXPECT_EQ(couponStatus(41), 1);
        EXPECT_EQ(couponStatus(42), 1);
        EXPECT_EQ(priceCount(), 3);
    }

    // The coupon row stands first, so it has cart index 0 and the tea index 1; the stored link and
    // the stored line carry these indexes.
    Cart teaWithCoupon() { return cartOf({couponRow(kTenPercentOnTea), row(kTea)}); }
};

TEST_F(CheckOutServiceDbTest, PaidCartIsStoredAsHeaderLineAndCouponLink) {
    const auto cart = teaWithCoupon();
    // The member starts with 120 points. The coupon takes 10 % of 1,000 yen, and the 9 points
    // earned give the 129 expected both on the order and on the member.
    const auto order = pay(cart, member());
    ASSERT_TRUE(order.has_value());
    ASSERT_TRUE(order->uuidRM.has_value());
    EXPECT_EQ(order->cartItems(), cart) << "the answer carries the paid rows";

    const auto header = committed("SELECT * FROM orders")[0];
    EXPECT_EQ(header["id"], *order->uuidRM);
    EXPECT_EQ(header["order_time"], "2024-03-01 09:00:00.000") << "the register's wall-clock time";
    // Eight digits for the day and six for the number within it, counted from 0.
    EXPECT_EQ(header["code"], "20240301000000");
    EXPECT_EQ(header["user_code"], kCashierCode);
    EXPECT_EQ(header["user_name"], "タナカ");
    EXPECT_EQ(header["customer_code"], kMember);
    EXPECT_EQ(header["customer_name"], "山田花子");
    EXPECT_EQ(header["payment_method_id"], 1);
    EXPECT_EQ(header["payment_method_name"], "現金");
    EXPECT_EQ(header["received_money"], 20000);
    EXPECT_EQ(header["pos_id"], posRow.idRM);
    EXPECT_EQ(header["pos_name"], "レジ1");
    EXPECT_EQ(header["store_id"], 1);
    EXPECT_EQ(header["store_code"], "S001");
    // 1,000 yen less 100 of coupon: 90 yen tax, 990 to pay, 9 points.
    EXPECT_EQ(header["total_bill"], 1000);
    EXPECT_EQ(header["tax_8_value"], 0);
    EXPECT_EQ(header["tax_10_value"], 90);
    EXPECT_EQ(header["bill_for_products_with_tax_10"], 990);
    EXPECT_EQ(header["total_coupon_discount"], 100);
    EXPECT_EQ(header["final_bill"], 990);
    EXPECT_EQ(header["total_flyer_discount"], 0);
    EXPECT_EQ(header["total_quantity"], 1);
    EXPECT_EQ(header["return_point"], 9);
    EXPECT_EQ(header["used_point"], 0);
    EXPECT_EQ(header["current_point"], 129);
    EXPECT_EQ(header["debit_credit_card_serial"], "");
    EXPECT_EQ(header["status"], "complete");

    const auto line = committed("SELECT * FROM order_product_links")[0];
    EXPECT_EQ(line["order_id"], *order->uuidRM);
    EXPECT_EQ(line["product_code"], kTea);
    EXPECT_EQ(line["cart_index"], 1);
    EXPECT_EQ(line["coupon_value"], 100);
    EXPECT_EQ(line["new_price"], 1000);
    EXPECT_EQ(line["sell_price"], 1000);
    // Null for a row at the normal price, where new_price is filled instead. A negotiated row is
    // stored the other way round.
    EXPECT_TRUE(line["strategy_price"].is_null());
    EXPECT_EQ(line["product_price"], 1000);
    EXPECT_DOUBLE_EQ(line["tax_value"].get<double>(), 100.0) << "a line's tax leaves its coupons out";

    const auto link = committed("SELECT * FROM order_coupon_links")[0];
    EXPECT_EQ(link["order_id"], *order->uuidRM);
    EXPECT_EQ(link["coupon_code"], kTenPercentOnTea);
    EXPECT_EQ(link["product_code"], kTea);
    EXPECT_EQ(link["cart_index"], 0) << "the coupon row's own index";
    EXPECT_EQ(link["coupon_value"], 100);
    EXPECT_EQ(couponStatus(41), 2) << "a coupon is used once";
    EXPECT_EQ(memberPoints(), 129);
}

TEST_F(CheckOutServiceDbTest, SaleWithoutAMemberStoresNoCustomerAndTouchesNoPoints) {
    // Three teas are 3,000 yen and give 30 points. With no member there is no balance to add them
    // to, so current_point shows the same 30, and the stored member keeps 120.
    const auto order = pay(cartOf({row(kTea, 3)}), std::nullopt);
    ASSERT_TRUE(order.has_value());
    const auto header = committed("SELECT * FROM orders")[0];
    EXPECT_TRUE(header["customer_code"].is_null());
    EXPECT_TRUE(header["customer_name"].is_null());
    EXPECT_EQ(header["return_point"], 30);
    EXPECT_EQ(header["current_point"], 30);
    EXPECT_EQ(memberPoints(), 120);
}

TEST_F(CheckOutServiceDbTest, PointsChangeByTheSaleAndTheOrderKeepsTheStoredBalance) {
    // 10,000 yen with 550 yen of coupons earns 94 points: 120 become 214.
    const auto first = pay(cartOf({couponRow(kFiftyOnRice), couponRow(kFiveHundredOnRice), row(kRice)}), member());
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->totalCouponDiscount(), 550);
    EXPECT_EQ(first->returnPoint(), 94);
    EXPECT_EQ(first->currentPointRM, 214);
    EXPECT_EQ(memberPoints(), 214);

    // The member was read before another register's sale raised the balance
    // to 300: that sale's points stay, and this order shows the true balance.
    const auto staleMember = member();
    sql("UPDATE customers SET point = 300 WHERE id = 7");
    const auto second = pay(cartOf({row(kTea)}), staleMember);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(memberPoints(), 310);
    EXPECT_EQ(second->currentPointRM, 310);
    const auto stored = committed("SELECT current_point FROM orders WHERE id = '" + *second->uuidRM + "'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["current_point"], 310);
}

TEST_F(CheckOutServiceDbTest, NegotiatedRowsStoreTheirPriceAndCountEachUse) {
    // The same price stands on two rows, one with 50 yen of staff discount and one without. The
    // count must rise by 2, from 3 to 5, so it has to be kept per row and not per distinct price.
    const auto order = pay(cartOf({negotiatedTea(50), negotiatedTea(std::nullopt)}), member());
    ASSERT_TRUE(order.has_value());

    const auto lines = committed("SELECT * FROM order_product_links ORDER BY cart_index");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["coupon_value"], 50) << "the staff discount in yen";
    EXPECT_EQ(lines[0]["sell_price"], 800);
    EXPECT_EQ(lines[0]["strategy_price"], 800);
    EXPECT_TRUE(lines[0]["new_price"].is_null());
    EXPECT_EQ(lines[0]["strategy_product_id"], kPriceUuid);
    EXPECT_EQ(lines[1]["coupon_value"], 0);
    EXPECT_EQ(priceCount(), 5) << "a price used on two rows is counted twice";
}

TEST_F(CheckOutServiceDbTest, OrderCodesCountTheRegistersDay) {
    // value() throws when a sale was not stored, so a refusal cannot pass as an empty code. The
    // clock stands still between the first three sales: the number comes from the orders stored,
    // not from the time.
    const auto codeOfASale = [&] { return pay(cartOf({row(kTea)}), std::nullopt).value().codeRM.value_or(""); };
    EXPECT_EQ(codeOfASale(), "20240301000000") << "the first sale of a day";
    EXPECT_EQ(codeOfASale(), "20240301000001");
    EXPECT_EQ(codeOfASale(), "20240301000002") << "the third";

    // One second before and one after midnight: each sale counts its own day.
    clock->set(DateTime::local(2024, 3, 1, 23, 59, 59).toTimePoint());
    // Still the day of the three earlier sales, so it goes on with number 3 instead of starting
    // again.
    EXPECT_EQ(codeOfASale(), "20240301000003");
    clock->set(DateTime::local(2024, 3, 2, 0, 0, 1).toTimePoint());
    EXPECT_EQ(codeOfASale(), "20240302000000");
    const auto afterMidnight = committed("SELECT order_time FROM orders WHERE code = '20240302000000'");
    ASSERT_EQ(afterMidnight.size(), 1u);
    EXPECT_EQ(afterMidnight[0]["order_time"], "2024-03-02 00:00:01.000");
}

// A clock that answers the instants it is given, one a read, and then stays
// at the last of them.
class SteppingClock : public Clock {
public:
    explicit SteppingClock(TimePoint start) : reads_{start} {}
    // Replaces what is left of the earlier instants. At least one must be given, since now() reads
    // the front without checking for an empty queue.
    void readsFrom(std::initializer_list<DateTime> instants) {
        std::lock_guard lock(mutex_);
        reads_.clear();
        for (const auto& instant : instants) reads_.push_back(instant.toTimePoint());
    }
    // Reading the time changes the queue although the method is const, hence the mutable members.
    // The last instant is kept in the queue, so there is a front to return however often the clock
    // is read.
    TimePoint now() const override {
        std::lock_guard lock(mutex_);
        const auto read = reads_.front();
        if (reads_.size() > 1) reads_.pop_front();
        return read;
    }

private:
    mutable std::mutex mutex_;
    mutable std::deque<TimePoint> reads_;
};

TEST_F(CheckOutServiceDbTest, ASaleAcrossMidnightTakesItsCodesDayAndNumberFromOneInstant) {
    ASSERT_EQ(pay(cartOf({row(kTea)}), std::nullopt).value().codeRM, "20240301000000");

    // Held at 23:00 while the second register is built, so that any reads during its construction
    // do not use up the two instants set below.
    auto stepping = std::make_shared<SteppingClock>(DateTime::local(2024, 3, 1, 23).toTimePoint());
    const auto late = anotherRegister("machine-b", "レジ2", {}, stepping);
    // Whatever reads the clock while the sale is stored reads it on both sides of midnight.
    stepping->readsFrom({DateTime::local(2024, 3, 1, 23, 59, 59, 999), DateTime::local(2024, 3, 2)});
    const auto order =
        late->get<CheckOutService>().processPayment(cashier(), std::nullopt, cartOf({row(kTea)}), cash(), 2000, 1);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->codeRM, "20240301000001") << "the second sale of March 1st";

    const auto stored = committed("SELECT code, order_time FROM orders ORDER BY order_time, id");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["code"], "20240301000000");
    EXPECT_EQ(stored[1]["code"], "20240301000001");
    EXPECT_EQ(stored[1]["order_time"], "2024-03-01 23:59:59.999");
}

TEST_F(CheckOutServiceDbTest, ASaleUndoneLeavesNoCodeToBeDrawnAgain) {
    const auto other = anotherRegister("machine-b", "レジ2");
    const auto payHere = [&] { return pay(cartOf({row(kTea)}), std::nullopt).value(); };
    const auto payThere = [&] {
        return other->get<CheckOutService>()
            .processPayment(cashier(), std::nullopt, cartOf({row(kTea)}), cash(), 2000, 1)
            .value();
    };

    const auto undone = payHere();
    const auto kept = payThere();
    // Removes a sale that was already committed, which leaves a gap below the other register's
    // sale. Numbering by how many orders the day holds would now give 1 again, the number of the
    // sale still stored; the highest number plus one gives 2.
    service<RollbackOrderService>().rollbackAfterRequestCouponApiFailed(undone, std::nullopt);
    ASSERT_EQ(count("orders"), 1) << "the first sale was undone";
    const auto next = payHere();

    EXPECT_EQ(undone.codeRM, "20240301000000");
    EXPECT_EQ(kept.codeRM, "20240301000001");
    EXPECT_EQ(next.codeRM, "20240301000002") << "one past the day's highest number";
    std::set<std::string> codes;
    for (const auto& order : committed("SELECT code FROM orders")) codes.insert(order["code"].get<std::string>());
    EXPECT_EQ(codes, (std::set<std::string>{"20240301000001", "20240301000002"}));
}

TEST_F(CheckOutServiceDbTest, SaleThatCannotBeAttributedStoresNothing) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int64_t storeId;
    };
    // The order matters: the second case deletes the register's row and nothing puts it back, so
    // it has to come last. Both end in an empty answer and not in an exception.
    const Case cases[] = {
        {"a store id that names no store", [] {}, 99},
        {"a machine without its register row", [&] { sql("DELETE FROM pos"); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        EXPECT_FALSE(pay(teaWithCoupon(), member(), c.storeId).has_value());
        expectNothingStored();
    }
}

// The register's row is kept between sales: each write of it (setup, the
// opening and closing of its day) is seen by the next sale, also the values
// another hand changed before the write.
TEST_F(CheckOutServiceDbTest, ASaleSeesTheRegisterAsItsLastWriteLeftIt) {
    // The name is what the next order must store as pos_name.
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* name;
    };
    auto& registers = service<PosService>();
    const Case cases[] = {
        {"the setup renames it", [&] { registers.configPos("レジ9", 1); }, "レジ9"},
        {"the opening",
         [&] {
             // Changed behind the service's back, so nothing tells the register yet. The write
             // through the service that follows has to bring the new name along, though it does
             // not set a name itself.
             sql("UPDATE pos SET name = 'レジ8'");
             registers.addUserInfo({.exchangeMoney = 30000, .storeOpeningDate = "2024/03/01", .userId = 5});
         },
         "レジ8"},
        {"the closing",
         [&] {
             sql("UPDATE pos SET name = 'レジ7'");
             registers.endSession();
         },
         "レジ7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This sale comes before the change so that the register's row is already held when it is
        // changed.
        ASSERT_TRUE(pay(cartOf({row(kTea)}), std::nullopt).has_value());
        c.change();
        ASSERT_TRUE(pay(cartOf({row(kTea)}), std::nullopt).has_value());
        // The codes share one day and are padded to six digits, so their text order is their
        // number order and the first row is the latest sale.
        EXPECT_EQ(committed("SELECT pos_name FROM orders ORDER BY code DESC LIMIT 1")[0]["pos_name"], c.name);
    }
}

// The store server changes the store's row when it likes: each sale names
// the store as its row stands when the sale is stored, never as an earlier
// sale found it, and a store whose row is gone takes no sale.
TEST_F(CheckOutServiceDbTest, ASaleNamesItsStoreAsTheStoreServerLeftIt) {
    struct Case {
        const char* what;
        const char* change;
        // No value marks the case in which the sale must be refused. That case deletes the store
        // for good and so stands last.
        std::optional<std::string> code;
    };
    const Case cases[] = {
        {"its code changed", "UPDATE stores SET store_code = 'S002' WHERE id = 1", "S002"},
        {"its row gone", "DELETE FROM stores WHERE id = 1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lets the service find the store once, so that a value remembered from this sale would
        // show in the next one.
        ASSERT_TRUE(pay(cartOf({row(kTea)}), std::nullopt).has_value());
        // Taken after the first sale; the refused sale must leave this number as it is.
        const auto stored = count("orders");
        exec(c.change);
        const auto order = pay(cartOf({row(kTea)}), std::nullopt);
        if (!c.code) {
            EXPECT_FALSE(order.has_value());
            EXPECT_EQ(count("orders"), stored);
            continue;
        }
        ASSERT_TRUE(order.has_value());
        EXPECT_EQ(order->storeCodeRM, c.code);
        EXPECT_EQ(committed("SELECT store_code FROM orders ORDER BY code DESC LIMIT 1")[0]["store_code"], *c.code);
    }
}

TEST_F(CheckOutServiceDbTest, CouponUsedSinceItWasCheckedUndoesTheWholeSale) {
    // The negotiated tea, the rice and its coupon are all in order, and only the tea coupon fails.
    // Each part of the sale that was fine must therefore be undone as well, including the use of
    // the negotiated price.
    const auto cart = cartOf({negotiatedTea(std::nullopt), couponRow(kFiveHundredOnRice), row(kRice),
                              couponRow(kTenPercentOnTea), row(kTea)});
    // Another register's sale used the 10 % coupon after this cart was checked.
    sql("UPDATE coupons SET status = 2 WHERE id = 41");
    EXPECT_THROW(pay(cart, member()), CouponIsUsedException);

    // Puts back the change made by hand above, since expectNothingStored expects status 1.
    sql("UPDATE coupons SET status = 1 WHERE id = 41");
    expectNothingStored();
    EXPECT_TRUE(pay(cart, member()).has_value()) << "once the coupon is free again the same cart pays";
}

// A coupon that a sale of another register links is used, whatever status
// that register left it with and whether its link has a sub name: the scan
// and the payment refuse it alike, and the payment stores nothing.
TEST_F(CheckOutServiceDbTest, ACouponLinkedByAnotherSaleIsRefusedAsUsedAtTheScanAndAtThePayment) {
    const struct {
        const char* name;
        Json subName;
    } cases[] = {{"a link with a sub name", "春"}, {"a link without a sub name", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The coupon keeps status 1 here, so the link alone tells that it is used. The order id is
        // random and names no stored order, which is why the orders are still counted as 0
        // afterwards.
        sql("INSERT INTO order_coupon_links (id, coupon_code, order_id, cart_index, name, sub_name, coupon_type,"
            " discount_amount, applicable_products, applicable_stores)"
            " VALUES (gen_random_uuid(), $1, gen_random_uuid(), 0, 'クーポン', $2, 1, 10, '[]', '[]')",
            {kTenPercentOnTea, c.subName});
        EXPECT_THROW(service<ApplyCouponService>().applyCoupon(kTenPercentOnTea, {}, cartOf({row(kTea)})),
                     CouponIsUsedException);
        EXPECT_THROW(pay(cartOf({couponRow(kTenPercentOnTea), row(kTea)}), member()), CouponIsUsedException);
        EXPECT_EQ(count("orders"), 0);
        EXPECT_EQ(couponStatus(41), 1);
        // The next case must be refused because of its own link, not because of this one.
        sql("DELETE FROM order_coupon_links");
    }
}

// A sale that fails inside its transaction takes no number: the next sale
// draws the number it would have had, and no code is drawn twice.
TEST_F(CheckOutServiceDbTest, ASaleRolledBackLeavesTheDaysNumberToTheNextSale) {
    ASSERT_EQ(pay(cartOf({row(kTea)}), std::nullopt).value().codeRM, "20240301000000");
    sql("UPDATE coupons SET status = 2 WHERE id = 41");
    // The transaction gets as far as the coupon before it fails, and number 1 goes back with it.
    // The sale without a coupon below then takes that number, and the coupon sale, once possible,
    // gets 2.
    EXPECT_THROW(pay(teaWithCoupon(), member()), CouponIsUsedException);
    EXPECT_EQ(count("orders"), 1) << "the failed sale was rolled back";

    EXPECT_EQ(pay(cartOf({row(kTea)}), member()).value().codeRM, "20240301000001");
    sql("UPDATE coupons SET status = 1 WHERE id = 41");
    EXPECT_EQ(pay(teaWithCoupon(), member()).value().codeRM, "20240301000002");
}

// Two registers take turns on both sides of midnight: every code is drawn
// once, and each day numbers its own sales from 0 up without a gap.
TEST_F(CheckOutServiceDbTest, TwoRegistersAcrossMidnightNeverDrawOneCodeTwice) {
    // Each register has its own clock, so one can be past midnight while the other is not.
    auto otherClock = std::make_shared<ManualClock>(DateTime::local(2024, 3, 1, 23, 59).toTimePoint());
    const auto other = anotherRegister("machine-b", "レジ2", {}, otherClock);
    const auto payThere = [&] {
        return other->get<CheckOutService>()
            .processPayment(cashier(), std::nullopt, cartOf({row(kTea)}), cash(), 2000, 1)
            .value()
            .codeRM.value_or("");
    };
    const auto payHere = [&] { return pay(cartOf({row(kTea)}), std::nullopt).value().codeRM.value_or(""); };
    std::vector<std::string> codes;
    clock->set(DateTime::local(2024, 3, 1, 23, 59).toTimePoint());
    // In the second pair this register has reached March 2nd and draws number 0 there, while the
    // other, a millisecond before midnight, still draws number 2 of March 1st. Numbering must
    // follow the day of each sale, not the day of the sale stored last.
    for (const auto& [here, there] :
         {std::pair{DateTime::local(2024, 3, 1, 23, 59, 58), DateTime::local(2024, 3, 1, 23, 59, 59)},
          std::pair{DateTime::local(2024, 3, 2, 0, 0, 0), DateTime::local(2024, 3, 1, 23, 59, 59, 999)},
          std::pair{DateTime::local(2024, 3, 2, 0, 0, 1), DateTime::local(2024, 3, 2, 0, 0, 1)}}) {
        clock->set(here.toTimePoint());
        codes.push_back(payHere());
        otherClock->set(there.toTimePoint());
        codes.push_back(payThere());
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"20240301000000", "20240301000001", "20240302000000", "20240301000002",
                                               "20240302000001", "20240302000002"}));
    EXPECT_EQ(committed("SELECT count(DISTINCT code) AS n FROM orders")[0]["n"], 6);
}

// A sale, its store taken as the cash payment takes it, waits for the server
// as often whatever it holds: the BEGIN with the store's row, the day's lock
// and count; the member's points; the header; the lines with the link to the
// day's log and the coupons' statements; the COMMIT. Each sale is linked to
// the register's current log.
TEST_F(CheckOutServiceDbTest, ASaleSendsItsLinkToTheDaysLogWithItsLines) {
    // Opens the log first; without one the sales would be stored unlinked and the link counts
    // below would fail.
    service<ActivityLogsService>().update(posRow.idRM, 1, 5);
    auto& access = registry.get<PostgresAccess>();
    struct Case {
        const char* what;
        std::function<Cart()> cart;
        bool member;
        // A sale without a member makes one trip less, because the step that changes the points
        // falls away. More lines or coupons must not add trips, as they travel together.
        uint64_t roundTrips;
    };
    const Case cases[] = {
        // The check of its coupons against other sales' links goes with their update.
        {"lines, coupons and a member", [&] { return teaWithCoupon(); }, true, 5},
        {"lines and a member",
         [&] {
             return cartOf({row(kTea), row(kRice)});
         },
         true, 5},
        {"lines alone", [&] { return cartOf({row(kTea)}); }, false, 4},
    };
    int64_t sales = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto buyer = c.member ? std::optional(member()) : std::nullopt;
        // The first sale of its shape prepares its statements.
        sql("UPDATE coupons SET status = 1");
        // Not measured: preparing statements may cost trips of its own, which later sales of the
        // same shape do not have.
        ASSERT_TRUE(pay(c.cart(), buyer).has_value());
        // The coupon is free again for the sale measured.
        sql("UPDATE coupons SET status = 1");
        // A link marks a coupon as used even when its status is 1, so both have to be reset before
        // the coupon can pay again.
        sql("DELETE FROM order_coupon_links");
        // The cart, the user and the method are fetched before the counter is read, so that their
        // own queries are not counted. The store's id is asked for inside the measured call
        // instead, as part of the payment.
        const auto cart = c.cart();
        const auto user = cashier();
        const auto method = cash();
        const auto before = access.roundTrips();
        const auto order =
            checkOut().processPayment(user, buyer, cart, method, 20000, service<StoreService>().currentId());
        EXPECT_EQ(access.roundTrips() - before, c.roundTrips);
        ASSERT_TRUE(order.has_value());
        // The sale that warmed up and the one measured are both linked, so three cases end with
        // six links.
        sales += 2;
        const auto linked = committed(
            "SELECT count(*) AS n FROM activity_log_order_links l JOIN activity_logs a"
            " ON a.id = l.activity_log_id WHERE l.order_id = '" +
            *order->uuidRM + "' AND a.pos_id = '" + posRow.idRM + "' AND l.store_id = 1");
        EXPECT_EQ(linked[0]["n"], 1);
    }
    EXPECT_EQ(count("activity_log_order_links"), sales);
}

// A register without an activity log stores its sales unlinked and says so
// in the debug log; the log opened last is the one a sale is linked to.
TEST_F(CheckOutServiceDbTest, ASaleIsLinkedToTheLogOpenedLastAndStoredWithoutOne) {
    {
        // The capture lives in its own block and so ends before the second half of the test writes
        // to the log.
        test::LogCapture log;
        const auto order = pay(cartOf({row(kTea)}), std::nullopt);
        ASSERT_TRUE(order.has_value());
        EXPECT_EQ(count("orders"), 1);
        EXPECT_EQ(count("activity_log_order_links"), 0);
        // One line must hold both the order's id and the reason, so that an unlinked sale can be
        // found in the log afterwards.
        EXPECT_EQ(log.linesWith({*order->uuidRM, "no activity log"}), 1);
    }
    auto& logs = service<ActivityLogsService>();
    logs.update(posRow.idRM, 1, 5);
    const auto first = *logs.getCurrent()->uuidRM;
    logs.closingProcess(0, posRow.idRM, "");
    // An hour later, so that the second log has a later opening time than the first and "opened
    // last" has one answer.
    clock->set(DateTime::local(2024, 3, 1, 10).toTimePoint());
    logs.update(posRow.idRM, 1, 5);
    const auto second = *logs.getCurrent()->uuidRM;
    ASSERT_NE(first, second);

    const auto order = pay(cartOf({row(kTea)}), std::nullopt);
    ASSERT_TRUE(order.has_value());
    const auto links = committed("SELECT activity_log_id FROM activity_log_order_links");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["activity_log_id"], second);
}

TEST_F(CheckOutServiceDbTest, TwoRegistersPayingWithOneCouponAtOnceStoreOneSale) {
    const auto other = anotherRegister("machine-b", "レジ2");

    const auto cart = teaWithCoupon();
    // Holds both threads until each has fetched its user and method, so that just the payments run
    // against each other.
    std::barrier start(2);
    std::atomic<int> stored{0}, refused{0};
    auto payAt = [&](ServiceRegistry& r) {
        const auto user = r.get<LocalUserRepository>().getUserCode(kCashierCode);
        const auto method = r.get<LocalPaymentMethodRepository>().getCashMethod();
        start.arrive_and_wait();
        try {
            // An empty answer raises neither counter, so the two checks for 1 below also catch a
            // sale that was given up without an exception.
            if (r.get<CheckOutService>().processPayment(user, std::nullopt, cart, method, 2000, 1)) ++stored;
        } catch (const CouponIsUsedException&) {
            ++refused;
        }
    };
    std::thread a([&] { payAt(registry); });
    std::thread b([&] { payAt(*other); });
    a.join();
    b.join();

    EXPECT_EQ(stored, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("order_product_links"), 1);
    EXPECT_EQ(count("order_coupon_links"), 1);
}

// Another register's sale with the 10 % coupon is under way when this
// register pays with the same coupon: the payment waits for that sale (for
// the day's lock, or for the coupon's row when that sale is of the day
// before). Once that sale is stored the payment is refused with nothing of
// it kept; once that sale is undone the payment is stored.
TEST_F(CheckOutServiceDbTest, APaymentWaitsForASaleHoldingItsCouponAndIsRefusedOnceThatSaleIsStored) {
    const struct {
        const char* what;
        // On the same day both sales need one day lock, and the payment waits there. With the
        // other sale on February 29th the locks differ, and the payment gets as far as the
        // coupon's row before it has to wait.
        DateTime otherDay;
        bool otherStored;
    } cases[] = {
        {"a sale of the same day, stored", DateTime::local(2024, 3, 1, 8), true},
        {"a sale of the day before, stored", DateTime::local(2024, 2, 29, 23), true},
        {"a sale of the same day, undone", DateTime::local(2024, 3, 1, 8), false},
        {"a sale of the day before, undone", DateTime::local(2024, 2, 29, 23), false},
    };
    const auto other = anotherRegister("machine-b", "レジ2");
    auto& otherAccess = other->get<PostgresAccess>();
    const auto cart = teaWithCoupon();
    const auto buyer = member();
    // Fetched once before the cases, so that the paying thread starts with the payment itself and
    // has no other query to wait on.
    const auto user = cashier();
    const auto method = cash();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<OrderDto> stored;
        std::exception_ptr failure;
        bool waited = false;
        std::thread paying;
        // Runs inside the other register's transaction: it takes the lock, links and uses the
        // coupon, and then starts the payment while none of this is committed. Returning commits
        // the sale; throwing rolls it back.
        const auto otherSale = [&] {
            other->get<LocalOrderRepository>().lockDay(c.otherDay);
            otherAccess.query(
                "INSERT INTO order_coupon_links (id, coupon_code, order_id, cart_index, name, coupon_type,"
                " discount_amount, applicable_products, applicable_stores)"
                " VALUES (gen_random_uuid(), $1, gen_random_uuid(), 0, 'クーポン', 1, 10, '[]', '[]')",
                {}, {kTenPercentOnTea});
            otherAccess.query("UPDATE coupons SET status = 2 WHERE id = 41");
            paying = std::thread([&] {
                try {
                    stored = checkOut().processPayment(user, buyer, cart, method, 20000, 1);
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            // Asks the server up to 1,000 times, 10 ms apart, whether a lock is being waited for
            // in this database. Ending the other sale earlier could let the payment pass without
            // waiting, and the case would prove nothing.
            for (int i = 0; i < 1000 && !waited; ++i) {
                waited = committed(
                             "SELECT count(*) AS n FROM pg_locks l JOIN pg_stat_activity a USING (pid)"
                             " WHERE NOT l.granted AND a.datname = current_database()")[0]["n"] == 1;
                if (!waited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // Leaving the transaction by an exception is what undoes it; the exception comes out
            // again and is expected below.
            if (!c.otherStored) throw std::runtime_error("the other sale is undone");
        };
        if (c.otherStored) {
            otherAccess.transaction(otherSale);
        } else {
            EXPECT_THROW(otherAccess.transaction(otherSale), std::runtime_error);
        }
        // Must come after the transaction has ended, because the payment cannot finish while the
        // other sale holds its locks. The thread is not joinable if the other sale failed before
        // starting it.
        if (paying.joinable()) paying.join();
        EXPECT_TRUE(waited) << "the payment waited for the other sale";

        // Holds for both endings: status 2 comes from the other sale when it was stored and from
        // this payment when it was undone.
        EXPECT_EQ(couponStatus(41), 2);
        EXPECT_EQ(count("order_coupon_links"), 1) << "the coupon is linked to one sale";
        if (c.otherStored) {
            EXPECT_TRUE(isFailureOf<CouponIsUsedException>(failure)) << describeFailure(failure);
            EXPECT_FALSE(stored.has_value());
            EXPECT_EQ(count("orders"), 0);
            EXPECT_EQ(count("order_product_links"), 0);
            EXPECT_EQ(memberPoints(), 120);
        } else {
            EXPECT_FALSE(failure) << describeFailure(failure);
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(count("orders"), 1);
            EXPECT_EQ(committed("SELECT order_id FROM order_coupon_links")[0]["order_id"], *stored->uuidRM);
        }
        // Puts the fixture's state back, so that the next case starts with a free coupon, no
        // orders and 120 points.
        sql("DELETE FROM order_coupon_links");
        sql("DELETE FROM order_product_links");
        sql("DELETE FROM activity_log_order_links");
        sql("DELETE FROM orders");
        sql("UPDATE coupons SET status = 1");
        sql("UPDATE customers SET point = 120 WHERE id = 7");
    }
}

TEST_F(CheckOutServiceDbTest, FourRegistersAtOnceDrawConsecutiveCodesAndEveryPointCounts) {
    constexpr int kRegisters = 4;
    constexpr int kSalesEach = 8;
    std::vector<std::unique_ptr<ServiceRegistry>> registers;
    for (int i = 0; i < kRegisters; ++i) {
        // Numbered after the fixture's own register: no two registers of a store share a number.
        registers.push_back(anotherRegister("machine-" + std::to_string(i), "レジ" + std::to_string(i + 2)));
    }

    // Register i sells i + 1 teas a sale: 10 points each.
    const auto tea = stocked(kTea);
    std::barrier start(kRegisters);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kRegisters; ++i) {
        // i is captured by value, since the loop has moved on by the time the thread reads it. The
        // rest is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            auto& r = *registers[static_cast<size_t>(i)];
            const auto user = r.get<LocalUserRepository>().getUserCode(kCashierCode);
            const auto buyer = r.get<LocalCustomerRepository>().getById(7);
            const auto method = r.get<LocalPaymentMethodRepository>().getCashMethod();
            const auto cart = cartOf(
                {std::make_shared<const CartItemDto>(tea, CartItemValues{.quantityRM = static_cast<int64_t>(i) + 1})});
            start.arrive_and_wait();
            for (int n = 0; n < kSalesEach; ++n) {
                if (!r.get<CheckOutService>().processPayment(user, buyer, cart, method, 10000, 1)) ++failures;
            }
        });
    }
    for (auto& t : threads) t.join();

    EXPECT_EQ(failures, 0);
    std::set<std::string> codes;
    for (const auto& order : committed("SELECT code FROM orders")) codes.insert(order["code"].get<std::string>());
    // 4 x 8 = 32 distinct codes, with 0 as the lowest number and 31 as the highest, leave no room
    // for a gap or a repeat.
    ASSERT_EQ(codes.size(), static_cast<size_t>(kRegisters * kSalesEach)) << "no code drawn twice";
    EXPECT_EQ(*codes.begin(), "20240301000000");
    EXPECT_EQ(*codes.rbegin(), "20240301000031") << "and none skipped";
    // (1 + 2 + 3 + 4) teas x 8 sales x 10 points.
    EXPECT_EQ(memberPoints(), 120 + 10 * 10 * kSalesEach);
}

// The register's connection ends, from another connection, just before one
// step of a payment: nothing of the sale may remain, and the cashier is told
// the database failed.
struct CutCase {
    // Has to match, letter for letter, a text that one of the repositories below passes to cut;
    // otherwise the connection is not ended and the test fails on cutDone.
    const char* step;
};

// Wraps the real repositories instead of faking them, so the statements before the cut truly reach
// the server and have to be undone there.
class CheckOutConnectionLossTest : public CheckOutServiceDbTest, public ::testing::WithParamInterface<CutCase> {
protected:
    // Each repository asks `cut` before its step whether the connection is
    // to end now.
    template <typename Impl>
    struct Cutting : Impl {
        // The callback is taken as a copy by each repository, so all copies must refer to the same
        // flag outside for the cut to happen once.
        Cutting(ServiceRegistry& r, std::function<void(const char*)> cutBefore) : Impl(r), cut(std::move(cutBefore)) {}
        std::function<void(const char*)> cut;
    };
    struct Orders : Cutting<LocalOrderRepositoryImpl> {
        using Cutting::Cutting;
        // The unit's first statement, which its BEGIN travels with.
        int64_t countToday(const DateTime& now) override {
            // Called before the real method, so the loss is met by this step's own statement, with
            // the earlier steps already sent.
            cut("day's count");
            return LocalOrderRepositoryImpl::countToday(now);
        }
        OrderDto add(const OrderDto& order) override {
            cut("header");
            return LocalOrderRepositoryImpl::add(order);
        }
    };
    struct Lines : Cutting<LocalOrderProductLinkRepositoryImpl> {
        using Cutting::Cutting;
        void addAllWithoutIds(const std::vector<OrderProductLinkDto>& lines) override {
            cut("lines");
            LocalOrderProductLinkRepositoryImpl::addAllWithoutIds(lines);
        }
    };
    struct Links : Cutting<LocalCouponOrderLinkRepositoryImpl> {
        using Cutting::Cutting;
        std::vector<CouponOrderLinkDto> rawAddAll(const std::vector<CouponOrderLinkDto>& links) override {
            cut("coupon links");
            return LocalCouponOrderLinkRepositoryImpl::rawAddAll(links);
        }
    };
    struct Coupons : Cutting<LocalCouponRepositoryImpl> {
        using Cutting::Cutting;
        // The last step that is cut here: header, lines and links have been handed over by then,
        // so it has the most to undo.
        std::vector<std::string> updateStatusByCodes(const std::vector<std::string>& codes,
                                                     CouponStatus status) override {
            cut("coupon states");
            return LocalCouponRepositoryImpl::updateStatusByCodes(codes, status);
        }
    };
};

TEST_P(CheckOutConnectionLossTest, LostConnectionLeavesNoTraceOfTheSale) {
    const std::string step = GetParam().step;
    bool cutDone = false;
    auto cut = [&](const char* now) {
        // Ends the connection once even if the step is reached again, so that a repeated attempt
        // would find a working connection and show up as a stored sale.
        if (step == now && !cutDone) {
            cutDone = true;
            loseConnection();
        }
    };
    auto& r = registry;
    // Built by hand because four repositories are replaced; the others, the device info and the
    // clock are the registry's own. The replaced ones refer to step and cutDone through the
    // callback, so those two are declared before the service and outlive it.
    CheckOutService checkOut(
        CheckOutService::Repositories{r.getShared<LocalStoreInfoRepository>(), r.getShared<LocalCustomerRepository>(),
                                      r.getShared<LocalPosRepository>(), std::make_shared<Orders>(r, cut),
                                      std::make_shared<Lines>(r, cut), std::make_shared<Links>(r, cut),
                                      std::make_shared<Coupons>(r, cut), r.getShared<LocalStrategyProductRepository>(),
                                      r.getShared<RemoteOrderRepository>(), r.getShared<TransactionRunner>(),
                                      r.getShared<LocalActivityLogOrderLinksRepository>()},
        r.getShared<DeviceInfo>(), r.getShared<Clock>());
    // Uses each kind of row, so every table and counter that expectNothingStored looks at would
    // change if the sale went through.
    const auto cart = cartOf({negotiatedTea(std::nullopt), couponRow(kFiveHundredOnRice), row(kRice),
                              couponRow(kTenPercentOnTea), row(kTea)});
    const auto buyer = member();
    const auto user = cashier();
    const auto method = cash();

    // Told as the database's failure, never as the payment's own.
    std::exception_ptr failure;
    try {
        (void)checkOut.processPayment(user, buyer, cart, method, 20000, 1);
    } catch (...) {
        failure = std::current_exception();
    }
    EXPECT_TRUE(cutDone) << "the payment reached the step";
    // Losing the connection has to come out as an exception, while a write that the server refuses
    // gives an empty answer, as the refused batch test shows.
    EXPECT_TRUE(isFailureOf<DatabaseError>(failure)) << describeFailure(failure);
    EXPECT_EQ(paymentFailureMessage(failure), S::current().err_com_007());
    expectNothingStored();
}

INSTANTIATE_TEST_SUITE_P(EveryStep, CheckOutConnectionLossTest,
                         ::testing::Values(CutCase{"day's count"}, CutCase{"header"}, CutCase{"lines"},
                                           CutCase{"coupon links"}, CutCase{"coupon states"}),
                         [](const auto& testCase) {
                             // A test name may hold letters, digits and underscores only, so
                             // "day's count" becomes day_s_count.
                             std::string name = testCase.param.step;
                             for (auto& c : name) {
                                 if (c == ' ' || c == '\'') c = '_';
                             }
                             return name;
                         });

// The lines, the coupon links and the coupons' update go to the server
// together; the server refuses one of them.
struct RefusedCase {
    // The name becomes part of the test's name and so uses underscores; table and event are put
    // straight into the trigger's SQL.
    const char* name;
    const char* table;
    const char* event;
};

class CheckOutRefusedBatchTest : public CheckOutServiceDbTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CheckOutRefusedBatchTest, AStatementRefusedAmongTheSalesLastWritesUndoesTheWholeSale) {
    const std::string table = GetParam().table;
    // The trigger raises an error for the first row it sees, so the server refuses the statement
    // while the connection itself stays open.
    sql("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$");
    sql("CREATE TRIGGER refuse BEFORE " + std::string(GetParam().event) + " ON " + table +
        " FOR EACH ROW EXECUTE FUNCTION refuse()");
    const auto cart = cartOf({negotiatedTea(std::nullopt), couponRow(kFiveHundredOnRice), row(kRice),
                              couponRow(kTenPercentOnTea), row(kTea)});

    EXPECT_FALSE(pay(cart, member()).has_value()) << "the cashier is told the sale was not stored";
    expectNothingStored();

    // The connection is left fit for the next sale, which stores everything.
    sql("DROP TRIGGER refuse ON " + table);
    const auto stored = pay(cart, member());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->codeRM, "20240301000000");
    EXPECT_EQ(count("order_product_links"), 3);
    EXPECT_EQ(count("order_coupon_links"), 2);
    EXPECT_EQ(couponStatus(41), 2);
    EXPECT_EQ(couponStatus(42), 2);
    EXPECT_EQ(priceCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(EachWrite, CheckOutRefusedBatchTest,
                         ::testing::Values(RefusedCase{"lines", "order_product_links", "INSERT"},
                                           RefusedCase{"coupon_links", "order_coupon_links", "INSERT"},
                                           RefusedCase{"coupon_states", "coupons", "UPDATE"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// This register's connection runs through a relay that can cut the sale's
// COMMIT, and a member buys two teas: 20 points on top of 120.
class CheckOutOverRelayTest : public CheckOutServiceDbTest {
protected:
    // The relay has to exist before the second register, which connects through it. The cart is
    // built by the fixture's own register, whose connection does not pass the relay.
    void SetUp() override {
        CheckOutServiceDbTest::SetUp();
        relay = test::CommitCuttingRelay::toTestServer();
        till = anotherRegister("machine-b", "レジ2", relay->conninfo(db.name()));
        twoTeas = cartOf({row(kTea, 2)});
    }

    // The cashier presses the payment button once.
    std::optional<OrderDto> press() {
        // The cashier, the member and the method are fetched over the fixture's own connection, so
        // a cut relay touches only the payment. The member is read anew at each press.
        return till->get<CheckOutService>().processPayment(cashier(), member(), twoTeas, cash(), 3000, 1);
    }

    std::unique_ptr<test::CommitCuttingRelay> relay;
    // Declared after the relay and therefore destroyed before it, so the register's connection is
    // gone before the relay it runs through.
    std::unique_ptr<ServiceRegistry> till;
    Cart twoTeas;
};

struct CommitCut {
    const char* name;
    test::CommitCuttingRelay::Cut cut;
    // Tells whether the sale must be reported as stored although its COMMIT was disturbed; where
    // it is false, the test presses a second time.
    bool storedAtFirstPress;
};

// Found by the test framework through the parameter's namespace; it prints the case's name in
// place of the bytes of the struct.
void PrintTo(const CommitCut& cut, std::ostream* out) { *out << cut.name; }

class CheckOutCommitCutTest : public CheckOutOverRelayTest, public ::testing::WithParamInterface<CommitCut> {};

TEST_P(CheckOutCommitCutTest, TheSaleIsStoredOnceAndTheAnswerSaysWhetherItWas) {
    // Arms one cut, so a second press commits undisturbed.
    relay->cutNextCommit(GetParam().cut);
    auto answer = press();
    EXPECT_EQ(relay->cuts(), 1) << "the sale's COMMIT was cut";
    EXPECT_EQ(answer.has_value(), GetParam().storedAtFirstPress);
    // The cashier presses again only when told the sale was not stored.
    if (!answer) answer = press();
    ASSERT_TRUE(answer.has_value());

    const auto orders = committed("SELECT id, code FROM orders");
    ASSERT_EQ(orders.size(), 1u) << "one sale, one order";
    EXPECT_EQ(orders[0]["id"], answer->uuidRM.value_or(""));
    EXPECT_EQ(orders[0]["code"], "20240301000000");
    EXPECT_EQ(answer->codeRM, "20240301000000");
    EXPECT_EQ(answer->cartItems(), twoTeas);
    EXPECT_EQ(count("order_product_links"), 1);
    EXPECT_EQ(memberPoints(), 140) << "the member's points moved once";
    EXPECT_EQ(answer->currentPointRM, 140);
}

TEST_F(CheckOutOverRelayTest, ASaleThatCannotBeLookedUpIsReportedAsOfUnknownOutcome) {
    relay->cutNextCommit(test::CommitCuttingRelay::Cut::answerLost);
    // New connections are refused as well, so after losing the answer the register has no way to
    // ask whether the order exists. It must then say so and not guess.
    relay->refuseConnections(true);
    try {
        press();
        // Does not end the test, so the checks on what was really stored still run.
        ADD_FAILURE() << "the register answered as if it knew";
    } catch (const PaymentOutcomeUnknownException& e) {
        // The code lets the sale be looked up later, since no order could be returned.
        EXPECT_EQ(e.orderCode(), "20240301000000");
    }
    EXPECT_EQ(relay->cuts(), 1);
    EXPECT_EQ(count("orders"), 1) << "the sale was stored all the same";
    EXPECT_EQ(memberPoints(), 140);

    relay->refuseConnections(false);
    const auto next = press();
    ASSERT_TRUE(next.has_value()) << "the register sells again once the database is back";
    // Number 1 and not 0: the sale of unknown outcome was stored and counts among the day's
    // orders.
    EXPECT_EQ(next->codeRM, "20240301000001");
}

// The answer lost and the COMMIT delayed both end with a stored sale at the first press; a COMMIT
// that was lost does not, and there the second press stores it.
INSTANTIATE_TEST_SUITE_P(EitherSideOfTheServer, CheckOutCommitCutTest,
                         ::testing::Values(CommitCut{"answer_lost", test::CommitCuttingRelay::Cut::answerLost, true},
                                           CommitCut{"commit_lost", test::CommitCuttingRelay::Cut::commitLost, false},
                                           CommitCut{"commit_late", test::CommitCuttingRelay::Cut::commitLate, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace pos
