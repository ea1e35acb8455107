#include "infrastructure/data_sources/local_data_sources.h"

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace pos {
namespace {

// Keys a record carries that its table's declaration lacks: columns the store
// server's own tables provide, and values that only joined reads fill.
const std::set<std::string> kUndeclared = {
    "orders.debit_credit_card_serial",
    "orders.store_code",
    "orders.total_quantity",
    "orders.status",
    "order_coupon_links.is_multiple_use",
    "customers_rank_links.customer_order",
    "stores.logoUrl",   // the logo file, joined from files
    "products.p_id",    // a joined product's id
    "customers.count",  // a member's count of unpaid orders
};

// Every other value a record writes must land in a column its table declares,
// or the table manager's insert would name a column that does not exist.
template <typename R, const TableDeclaration& (*Table)()>
void expectRecordFitsTable(const char* name) {
    SCOPED_TRACE(name);
    std::set<std::string> declared;
    for (const auto& column : Table().columns) declared.insert(column.name);
    for (const auto& key : fields<R>()) {
        if (kUndeclared.count(Table().tableName + "." + key)) continue;
        EXPECT_TRUE(declared.count(key)) << "\"" << key << "\" is not a column of " << Table().tableName;
    }
}

#define EXPECT_FITS(R, T) expectRecordFitsTable<R, local_tables::T>(#R)

TEST(LocalDataSources, EveryRecordFitsItsTable) {
    EXPECT_FITS(StoreDto, stores);
    EXPECT_FITS(PeripheralDto, peripheral);
    EXPECT_FITS(PosPeripheralLinkDto, posPeripheralLink);
    EXPECT_FITS(ProductDto, products);
    EXPECT_FITS(RankDto, ranks);
    EXPECT_FITS(CustomerDto, customers);
    EXPECT_FITS(EnterMoneyCustomerDto, customers);
    EXPECT_FITS(CustomerRankLinksDto, customersRankLinks);
    EXPECT_FITS(PaymentMethodDto, paymentMethod);
    EXPECT_FITS(PosDto, pos);
    EXPECT_FITS(OrderDto, orders);
    EXPECT_FITS(OrderProductLinkDto, orderProductLinks);
    EXPECT_FITS(CouponOrderLinkDto, orderCouponLinks);
    EXPECT_FITS(CouponDto, coupons);
    EXPECT_FITS(StrategyProductDto, strategyProducts);
    EXPECT_FITS(RevenueStatDto, revenueStat);
    EXPECT_FITS(WithdrawalDto, withdrawal);
    EXPECT_FITS(ActivityLogsDto, activityLogs);
    EXPECT_FITS(ActivityLogOrderLinksDto, activityLogOrderLinks);
    EXPECT_FITS(ActivityLogUserLinksDto, activityLogUserLinks);
    EXPECT_FITS(ReservedDto, reserved);
    EXPECT_FITS(ReservedProductLinkDto, reservedProductLink);
    EXPECT_FITS(ReservedCouponLinkDto, reservedCouponLinks);
}

}  // namespace
}  // namespace pos
