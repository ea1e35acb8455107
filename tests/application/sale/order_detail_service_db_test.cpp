/*
 * Pays carts at the checkout and reads them back through the order-detail service, as a whole
 * cart, page by page, and through the table classes built on it. A cart has its newest row at the
 * top, while the table lists the same rows from the first scanned one, so the two orders are the
 * reverse of each other. Coupon links keep the cart's indexes in both. Other tests damage stored
 * rows or references and check which error or table status results. Table loads are queued in
 * `jobs` and take effect when the test runs them.
 */
#include "application/sale/order_detail_service.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "application/sale/check_out_service.h"
#include "application/sale/coupon_cart_fixtures.h"
#include "application/sale/sale_db_fixture.h"
#include "application/tables/base_pagination_data_source.h"
#include "application/tables/table_fakes.h"
#include "application/tables/table_manager.h"
#include "domain/core/database_error.h"
#include "domain/core/not_implemented_error.h"
#include "domain/core/null_value_error.h"
#include "domain/core/state_error.h"
#include "domain/core/stored_cart_exceptions.h"
#include "domain/dtos/detail_product_dto.h"
#include "domain/dtos/order_detail_coupon_dto.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "domain/repositories/not_found_by_order_uuid.h"
#include "platform/service_registry.h"

namespace pos {
namespace {

const std::string kTeaCode = "4901234567894";
const std::string kRiceCode = "4909876543210";
const std::string kSoapCode = "49123456";
const std::string kPriceUuid = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
// A well-formed id that no sale has, so lookups fail for want of a sale and not because of the
// text's form.
const std::string kNoSuchOrder = "0b8e4f3a-1111-4a2b-9c3d-123456789abc";
// The sale of fiveRowSale as its order-detail table lists it: the other way up.
const std::string kFiveRowTable = kTeaCode + " 30000000000000003>4 " + kRiceCode + " 30000000000000002>2 " + kSoapCode;

// Stored sales read back as the carts they were.
class OrderDetailServiceDbTest : public test::SaleDbTest {
protected:
    // The coupon takes 10 % off rice, and the strategy price gives the member tea at 800 yen
    // instead of 1,000. Soap and the second coupon are added by fiveRowSale(), for the tests that
    // need them.
    void SetUp() override {
        SaleDbTest::SetUp();
        product(101, kTeaCode, 1000);
        product(102, kRiceCode, 2000, 8);
        coupon(42, "30000000000000002", CouponType::percentage, 10, {kRiceCode});
        sql("INSERT INTO strategy_products (id, created_strategy_user_code, new_price, product_code,"
            " created_strategy_store_code, customer_code, created_time, count)"
            " VALUES ($1, $2, 800, $3, 'S001', $4, '2024-02-20 10:00:00', 0)",
            {kPriceUuid, kCashierCode, kTeaCode, kMember});
    }

    OrderDetailService& details() { return service<OrderDetailService>(); }

    OrderDto paid(const Cart& cart) {
        return service<CheckOutService>().processPayment(cashier(), member(), cart, cash(), 50000, 1).value();
    }

    // From the top: soap, a 10 % coupon on rice, rice, 100 yen off tea, tea.
    OrderDto fiveRowSale() {
        // Five rows do not divide evenly into pages of two, and coupons and products alternate, so
        // a page can start with a product and end with its coupon. The rows have indexes 0 to 4
        // from soap to tea, so the coupons point at 2 and 4.
        product(103, kSoapCode, 398);
        coupon(43, "30000000000000003", CouponType::amount, 100, {kTeaCode});
        return paid(cartOf({row(kSoapCode), couponRow("30000000000000002"), row(kRiceCode),
                            couponRow("30000000000000003"), row(kTeaCode)}));
    }
    using DetailTable = TableManager<CartItem, OrderDetailQuery>;
    std::shared_ptr<DetailTable> table(bool paging, int pageSize = 2) {
        // One column is enough, since the tests look at the rows and not at the cells. With the
        // default page size of 2 the five-row sale makes three pages.
        return std::make_shared<DetailTable>(ColumnEntries{{"name", ColumnConfig{"Name", {}, {}}}},
                                             registry.getShared<OrderDetailService>(),
                                             TableManagerOptions{paging, pageSize});
    }
    // Holds the table's loads until runAll(), so a test decides when a result arrives.
    test::TableJobs jobs;
};

TEST_F(OrderDetailServiceDbTest, SaleComesBackAsTheSameRowsInTheSameOrder) {
    // From the top: tea, a 10 % coupon on rice, rice.
    const auto order = paid(cartOf({row(kTeaCode), couponRow("30000000000000002"), row(kRiceCode, 2)}));

    const auto rows = details().getListCartItemByOrderId(*order.uuidRM);
    // The number after ">" is the index of the product a coupon applies to; rice is row 2 here.
    EXPECT_EQ(testing::describe(rows), kTeaCode + " 30000000000000002>2 " + kRiceCode);
    EXPECT_TRUE(testing::isRenumbered(rows));
    EXPECT_EQ(rows[0]->kind(), CartItemKind::orderDetail);
    EXPECT_EQ(rows[1]->kind(), CartItemKind::orderDetailCoupon);
    EXPECT_EQ(rows[2]->quantity(), 2);
    EXPECT_EQ(rows[2]->sellPrice(), 2000);
    EXPECT_EQ(rows[2]->product()->name14(), "商品" + kRiceCode);
    // The cast relies on the kind checked above: a coupon row read back from a sale carries this
    // type of coupon.
    const auto& coupon = static_cast<const OrderDetailCouponDto&>(*rows[1]->asCouponCartItem()->coupon());
    // 10 % of one unit at 2,000 yen, although two are sold.
    EXPECT_EQ(coupon.couponValue, 200);
    EXPECT_EQ(coupon.invoiceIdRM, order.uuidRM);

    // The stored rows price as the paid ones did.
    EXPECT_EQ(OrderDetailService::getTotalTax(rows), order.tax8Value() + order.tax10Value());
    // Tea gives 10 % of 1,000 = 100. Rice is taxed after its coupon: 2 x 2,000 - 200 = 3,800, and
    // 8 % of that is 304.
    EXPECT_EQ(OrderDetailService::getTotalTax(rows), 100 + 304);
}

TEST_F(OrderDetailServiceDbTest, LinesComeBackWithTheirPriceChangesAndNegotiatedPrices) {
    // Carries both a negotiated price and a change of 50 yen, a pair that must not survive
    // storing: the line comes back at 800 and not at 750.
    const auto negotiated = std::make_shared<const StrategyCartItemDto>(
        std::make_shared<const StrategyProductDto>(
            *registry.get<LocalStrategyProductRepository>().getLatestByProductCodeAndCustomerCode(kMember, kTeaCode)),
        stocked(kTeaCode), CartItemValues{.staffDiscountRM = StaffDiscountDto::fromYen(50)});
    const auto order = paid(cartOf({negotiated, row(kTeaCode, 1, 100)}));

    const auto rows = details().getListCartItemByOrderId(*order.uuidRM);
    // The sizes and kinds are asserted because the lines after them reach into the rows and their
    // price data.
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0]->kind(), CartItemKind::orderDetailStrategy);
    EXPECT_EQ(rows[0]->strategyProduct()->newPrice(), 800);
    EXPECT_EQ(rows[0]->strategyProduct()->customerCode(), kMember);
    EXPECT_EQ(rows[0]->strategyProduct()->productCode(), kTeaCode);
    EXPECT_EQ(rows[0]->staffDiscount(), nullptr) << "a negotiated line keeps no price change";
    EXPECT_EQ(rows[0]->priceNoTax(), 800);

    ASSERT_EQ(rows[1]->kind(), CartItemKind::orderDetail);
    ASSERT_NE(rows[1]->staffDiscount(), nullptr);
    EXPECT_EQ(rows[1]->staffDiscount()->yen(), 100) << "list price 1,000, sold at 900";
    // The price after the change is a floating-point value, hence the tolerant comparison.
    EXPECT_DOUBLE_EQ(rows[1]->afterStaffDiscountPrice(), 900.0);
}

TEST_F(OrderDetailServiceDbTest, StoredRowsThatDoNotFormACartAreRefused) {
    const auto order = paid(cartOf({row(kTeaCode), couponRow("30000000000000002"), row(kRiceCode)}));
    struct Case {
        const char* what;
        std::string change;
    };
    // The sale has three rows, so valid indexes run from 0 to 2. Index 3 leaves a gap at 0, and a
    // coupon moved from 1 to 2 lands on the rice line. Either way the rows cannot be put back into
    // one cart.
    const Case cases[] = {
        {"a line's index outside the sale's rows",
         "UPDATE order_product_links SET cart_index = 3 WHERE cart_index = 0"},
        {"a coupon on a line's index", "UPDATE order_coupon_links SET cart_index = 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The service sees the uncommitted change because it reads in the same session, and the
        // rollback gives the next case an intact sale.
        sql("BEGIN");
        sql(c.change);
        EXPECT_THROW(details().getListCartItemByOrderId(*order.uuidRM), InvalidStoredCartIndexException);
        sql("ROLLBACK");
    }
    // Three rows again show that the refusals came from the changes alone.
    EXPECT_EQ(details().getListCartItemByOrderId(*order.uuidRM).size(), 3u);
    EXPECT_THROW(details().getListCartItemByOrderId("0b8e4f3a-1111-4a2b-9c3d-123456789abc"), NotFoundByOrderUuid);
}

TEST_F(OrderDetailServiceDbTest, SalesCashierRegisterAndPaymentMethodAreItsOwn) {
    auto order = paid(cartOf({row(kTeaCode)}));
    EXPECT_EQ(details().getCashier(order).nameRM, "田中");
    EXPECT_EQ(details().getPos(order).nameRM, "レジ1");
    EXPECT_EQ(details().getPaymentMethod(order).nameRM, "現金");

    // Changes the order object and not the database: each lookup goes by the code or id that the
    // order it is given carries.
    order.userCodeRM = "100000000000009";
    // Written out because the message is checked as well; a call that returns without throwing has
    // to be reported by hand.
    try {
        details().getCashier(order);
        ADD_FAILURE() << "an unknown staff code";
    } catch (const UserNotFoundAuthenticationException& e) {
        EXPECT_EQ(e.message, "Employee code does not exist");
    }
    // An id that matches no payment method and a register id that is absent are different errors:
    // the first is a search without a hit, the second a missing value.
    order.paymentMethodIdRM = 9;
    EXPECT_THROW(details().getPaymentMethod(order), StateError);
    order.posIdRM = std::nullopt;
    EXPECT_THROW(details().getPos(order), NullValueError);
}

TEST_F(OrderDetailServiceDbTest, IssuedCouponsThatCannotBeReadAreAnEmptyListOrAFailure) {
    const auto order = paid(cartOf({row(kTeaCode)}));
    // The invoice_id is what makes this a coupon issued by the sale, as opposed to one redeemed in
    // it.
    sql("INSERT INTO coupons (id, code, name, discount_amount, is_multiple_use, applicable_products,"
        " applicable_stores, coupon_type, status, invoice_id) VALUES"
        " (501, '40000000000000001', '次回100円引き', 100, true, '[]', '[\"S001\"]', 2, 1, $1)",
        {*order.uuidRM});
    EXPECT_EQ(details().getCouponsReceivedByOrder(*order.uuidRM).size(), 1u);

    sql("ALTER TABLE coupons RENAME TO coupons_away");
    // The two methods differ just in how they fail: get hides the database error behind an empty
    // list, find lets it through. A caller that must tell "none issued" from "not readable" needs
    // find.
    EXPECT_TRUE(details().getCouponsReceivedByOrder(*order.uuidRM).empty());
    EXPECT_THROW(details().findCouponsReceivedByOrder(*order.uuidRM), DatabaseError);
}

TEST_F(OrderDetailServiceDbTest, TableRowsComePageByPageFirstScannedFirst) {
    const OrderDetailQuery sale(*fiveRowSale().uuidRM);
    // The rows are turned round for the table but not renumbered, so the links still read 4 and 2
    // as in the cart.
    EXPECT_EQ(testing::describe(details().getAllByQuery(sale)), kFiveRowTable);
    EXPECT_EQ(details().countRecords(sale), 5);

    struct Case {
        int page, pageSize;
        std::string rows;
    };
    // Pages count from 0 and start at page x size in table order: page 1 of size 2 starts at row
    // 2, which is rice. Page 2 starts at row 4 and finds one row left. With a size of 5 the sale
    // fills the page exactly, and the next one has nothing.
    const Case cases[] = {
        {0, 2, kTeaCode + " 30000000000000003>4"},
        {1, 2, kRiceCode + " 30000000000000002>2"},
        {2, 2, kSoapCode},  // the short last page
        {3, 2, ""},         // past the end
        {0, 5, kFiveRowTable},
        {1, 5, ""},
        {0, 20, kFiveRowTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " of " + std::to_string(c.pageSize));
        EXPECT_EQ(testing::describe(details().getPaginationData(Pagination{c.page, c.pageSize}, sale)), c.rows);
    }
    // Refused as bad arguments before paging: no sale to read, a page below 0, or a size of 0.
    EXPECT_THROW(details().getPaginationData(Pagination{0, 2}, std::nullopt), std::invalid_argument) << "no sale";
    EXPECT_THROW(details().getPaginationData(Pagination{-1, 2}, sale), std::invalid_argument);
    EXPECT_THROW(details().getPaginationData(Pagination{0, 0}, sale), std::invalid_argument);
}

TEST_F(OrderDetailServiceDbTest, PagedTableOfASaleTurnsItsPagesAndLoadsMoreAtItsEnd) {
    const OrderDetailQuery sale(*fiveRowSale().uuidRM);
    auto manager = table(true);
    BasePaginationDataSource<CartItem, OrderDetailQuery> source(sale, manager, jobs.calls());
    source.load();
    jobs.runAll();
    EXPECT_EQ(source.status(), TableLoadStatus::ready);
    // 5 rows at 2 a page, rounded up. The first load also sets this count, which page turning
    // relies on.
    EXPECT_EQ(manager->currentPageCount(), 3);
    EXPECT_EQ(testing::describe(manager->data()), kTeaCode + " 30000000000000003>4");

    // The arguments are the old and the new page. The new page replaces the rows shown, so soap
    // stands alone.
    ASSERT_TRUE(source.handlePageChange(0, 2));
    jobs.runAll();
    EXPECT_EQ(testing::describe(manager->data()), kSoapCode);
    // Back to the first page, because the rows loaded below are added to what is shown: 2 rows
    // grow to 4, then to 5.
    ASSERT_TRUE(source.handlePageChange(2, 0));
    jobs.runAll();

    // Scrolled to the end: pages 1 and 2 are added, then nothing more comes.
    const std::vector<std::string> grown = {kTeaCode + " 30000000000000003>4 " + kRiceCode + " 30000000000000002>2",
                                            kFiveRowTable, kFiveRowTable};
    for (const auto& rows : grown) {
        // Asking for more at the end is still accepted and is not a failure; it just adds nothing,
        // as the repeated last entry shows.
        ASSERT_TRUE(source.handleLoadMoreRows());
        jobs.runAll();
        EXPECT_EQ(testing::describe(manager->data()), rows);
        EXPECT_FALSE(source.laterLoadFailed());
    }
    EXPECT_EQ(source.rows().size(), 5u);
}

TEST_F(OrderDetailServiceDbTest, SaleThatCannotBeReadFailsItsTableAndASaleWithoutRowsIsEmpty) {
    const auto order = paid(cartOf({row(kTeaCode), couponRow("30000000000000002"), row(kRiceCode)}));
    const auto rowless = paid(cartOf({row(kTeaCode)}));
    // The order itself stays, so this sale exists and has no lines. That has to end as empty,
    // while an unknown sale ends as failed.
    sql("DELETE FROM order_product_links WHERE order_id = $1", {*rowless.uuidRM});
    struct Case {
        const char* what;
        std::string uuid;
        std::string breakIt, mendIt;
        TableLoadStatus status;
    };
    // The coupon sits at index 1 of three rows, so 7 lies outside the cart and 1 mends it. Lines
    // and coupon rows are stored in separate tables, and losing either one must fail the whole
    // read.
    const Case cases[] = {
        {"a sale without rows", *rowless.uuidRM, "", "", TableLoadStatus::empty},
        {"no such sale", kNoSuchOrder, "", "", TableLoadStatus::failed},
        {"its lines cannot be read", *order.uuidRM, "ALTER TABLE order_product_links RENAME TO lines_away",
         "ALTER TABLE lines_away RENAME TO order_product_links", TableLoadStatus::failed},
        {"its coupon rows cannot be read", *order.uuidRM, "ALTER TABLE order_coupon_links RENAME TO links_away",
         "ALTER TABLE links_away RENAME TO order_coupon_links", TableLoadStatus::failed},
        {"a stored row outside its cart", *order.uuidRM, "UPDATE order_coupon_links SET cart_index = 7",
         "UPDATE order_coupon_links SET cart_index = 1", TableLoadStatus::failed},
    };
    for (const auto& c : cases) {
        // Paged and whole tables read through different service calls, so each kind of damage is
        // tried on both and mended in between.
        for (const bool paging : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (paging ? ", paged" : ", whole"));
            if (!c.breakIt.empty()) sql(c.breakIt);
            BaseTableDataSource<CartItem, OrderDetailQuery> source(OrderDetailQuery(c.uuid), table(paging),
                                                                   jobs.calls());
            source.load();
            jobs.runAll();
            EXPECT_EQ(source.status(), c.status);
            // Both outcomes leave the table without rows, so the status is what tells them apart.
            EXPECT_TRUE(source.rows().empty());
            if (!c.mendIt.empty()) sql(c.mendIt);
        }
    }
    // All three rows are counted again after the last mending, so the failures above came from the
    // damage. Counting an unknown sale throws and does not answer 0.
    EXPECT_EQ(details().countRecords(OrderDetailQuery(*order.uuidRM)), 3) << "mended";
    EXPECT_THROW(details().countRecords(OrderDetailQuery(kNoSuchOrder)), NotFoundByOrderUuid);
    EXPECT_THROW(details().getAllByQuery(OrderDetailQuery("")), NotFoundByOrderUuid);
}

TEST_F(OrderDetailServiceDbTest, SaleIsNotChangedFromItsTable) {
    const auto order = paid(cartOf({row(kTeaCode, 2)}));
    auto manager = table(false);
    // The table is filled by hand, without a data source, because this test is about changing rows
    // and not about loading them.
    manager->update(details().getAllByQuery(OrderDetailQuery(*order.uuidRM)));
    // From here on this name hides the fixture's row() helper.
    const CartItem row = manager->data().front();
    EXPECT_THROW(details().add(row), NotImplementedError);
    // updateElement() hands back an action, and the second pair of parentheses runs it, so the
    // refusal may come from either step. The quantity read back afterwards is still the 2 that
    // were sold.
    EXPECT_THROW(manager->updateElement(row)(), NotImplementedError);
    EXPECT_EQ(details().getListCartItemByOrderId(*order.uuidRM).front()->quantity(), 2);
}

}  // namespace
}  // namespace pos
