#pragma once

#include <memory>

#include "application/background_calls.h"
#include "application/catalog/contract_unit_price_service.h"
#include "application/catalog/find_negotiable_product_service.h"
#include "application/catalog/get_flyer_service.h"
#include "application/catalog/product_detail_cubit.h"
#include "application/sale/cash_method_cubit.h"
#include "application/sale/check_out_cubit.h"
#include "application/sale/list_price_cubit.h"
#include "application/sale/process_check_out_cubit.h"
#include "application/sale/revenue_stat_service.h"
#include "platform/clock.h"
#include "platform/serial_worker.h"
#include "platform/store_worker.h"
#include "presentation/shared_feature/look_ups/look_up_scope.h"

class QObject;

namespace pos {

// What the checkout's pages and dialogs are given: the sale's services, from
// which the page makes its holders, the payment, the price negotiation, the
// member figures and flyers, and the look-ups it opens.
struct CheckOutScope {
    std::shared_ptr<StoreWorker> worker;          // every database step runs there
    std::shared_ptr<SerialWorker> networkWorker;  // the store server's calls
    std::shared_ptr<const Clock> clock;           // the page's "now", the holders' too
    CheckOutCubit::Services checkOutServices;
    ProcessCheckOutCubit::Services processCheckOutServices;
    CashMethodCubit::Services cashServices;
    ProductDetailCubit::Services productDetailServices;
    // Price negotiation: the form's holder, its product list and the contract-price tab.
    struct Negotiation {
        ListPriceCubit::Services prices;
        std::shared_ptr<FindNegotiableProductService> products;
        std::shared_ptr<ContractUnitPriceService> contractPrices;
    };
    Negotiation negotiation;
    // The member figures, and today's flyers.
    std::shared_ptr<RevenueStatService> revenueStats;
    std::shared_ptr<GetFlyerService> flyers;
    LookUpScope lookUps;

    // Database steps whose results come back to `context` on the UI thread,
    // and are dropped once it is gone.
    BackgroundCalls callsFor(QObject* context) const;
    // The same for the store server, on the network worker.
    BackgroundCalls networkCallsFor(QObject* context) const;
};

}  // namespace pos
