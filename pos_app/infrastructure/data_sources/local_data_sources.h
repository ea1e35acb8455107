#pragma once

#include "domain/dtos/activity_log_order_links_dto.h"
#include "domain/dtos/activity_log_user_links_dto.h"
#include "domain/dtos/activity_logs_dto.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/coupon_order_link_dto.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/customer_rank_links_dto.h"
#include "domain/dtos/enter_money_customer_dto.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/order_product_link_dto.h"
#include "domain/dtos/payment_method_dto.h"
#include "domain/dtos/peripheral_dto.h"
#include "domain/dtos/pos_dto.h"
#include "domain/dtos/pos_peripheral_link_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/products_product_links_dto.h"
#include "domain/dtos/rank_dto.h"
#include "domain/dtos/reserved_coupon_link_dto.h"
#include "domain/dtos/reserved_dto.h"
#include "domain/dtos/reserved_product_link_dto.h"
#include "domain/dtos/revenue_stat_dto.h"
#include "domain/dtos/store_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/dtos/withdrawal_dto.h"
#include "infrastructure/data_sources/local_data_source.h"

namespace pos {

// The data sources whose rows the register reads as records.
using LocalStoreDataSource = LocalDataSource<StoreDto, local_tables::stores>;
using LocalPeripheralDataSource = LocalDataSource<PeripheralDto, local_tables::peripheral>;
using LocalPosPeripheralLinkDataSource = LocalDataSource<PosPeripheralLinkDto, local_tables::posPeripheralLink>;
using LocalProductDataSource = LocalDataSource<ProductDto, local_tables::products>;
using LocalRanksDataSource = LocalDataSource<RankDto, local_tables::ranks>;
using LocalCustomerDataSource = LocalDataSource<CustomerDto, local_tables::customers>;
using LocalEnterMoneyCustomerDataSource = LocalDataSource<EnterMoneyCustomerDto, local_tables::customers>;
using LocalCustomerRankLinksDataSource = LocalDataSource<CustomerRankLinksDto, local_tables::customersRankLinks>;
using LocalPaymentMethodDataSource = LocalDataSource<PaymentMethodDto, local_tables::paymentMethod>;
using LocalProductsProductLinksDataSource =
    LocalDataSource<ProductsProductLinksDto, local_tables::productsProductLinks>;
using LocalPosDataSource = LocalDataSource<PosDto, local_tables::pos>;
using LocalOrderDataSource = LocalDataSource<OrderDto, local_tables::orders>;
using LocalOrderProductLinkDataSource = LocalDataSource<OrderProductLinkDto, local_tables::orderProductLinks>;
using LocalCouponOrderLinksDataSource = LocalDataSource<CouponOrderLinkDto, local_tables::orderCouponLinks>;
using LocalCouponDataSource = LocalDataSource<CouponDto, local_tables::coupons>;
using LocalStrategyProductsDataSource = LocalDataSource<StrategyProductDto, local_tables::strategyProducts>;
using LocalRevenueStatDataSource = LocalDataSource<RevenueStatDto, local_tables::revenueStat>;
using LocalWithdrawalDataSource = LocalDataSource<WithdrawalDto, local_tables::withdrawal>;
using LocalActivityLogsDataSource = LocalDataSource<ActivityLogsDto, local_tables::activityLogs>;
using LocalActivityLogOrderLinksDataSource =
    LocalDataSource<ActivityLogOrderLinksDto, local_tables::activityLogOrderLinks>;
using LocalActivityLogUserLinksDataSource =
    LocalDataSource<ActivityLogUserLinksDto, local_tables::activityLogUserLinks>;
using LocalReservedDataSource = LocalDataSource<ReservedDto, local_tables::reserved>;
using LocalReservedProductLinkDataSource = LocalDataSource<ReservedProductLinkDto, local_tables::reservedProductLink>;
using LocalReservedCouponLinkDataSource = LocalDataSource<ReservedCouponLinkDto, local_tables::reservedCouponLinks>;
// Flyers are read through their own join statement, not as table records.
using LocalFlyerDataSource = LocalDataSource<Json, local_tables::flyers>;

}  // namespace pos
