#pragma once

#include <memory>

#include "application/background_calls.h"
#include "application/catalog/customer_service.h"
#include "application/catalog/product_service.h"
#include "application/sale/check_out_history_service.h"
#include "application/sale/order_detail_service.h"
#include "platform/clock.h"
#include "platform/store_worker.h"

class QObject;

namespace pos {

class PrintInvoiceManagement;

// What the look-ups are given: the product and member finders, a member's
// purchase history and a stored sale's detail, with the printing that
// reprints its receipt.
struct LookUpScope {
    std::shared_ptr<StoreWorker> worker;  // every database step runs there
    std::shared_ptr<ProductService> products;
    std::shared_ptr<CustomerService> members;
    std::shared_ptr<CheckOutHistoryService> checkOutHistory;
    std::shared_ptr<OrderDetailService> orderDetails;
    std::shared_ptr<PrintInvoiceManagement> printing;
    std::shared_ptr<Clock> clock;  // the day of a sale stored without a time

    // Database steps whose results come back to `context` on the UI thread.
    BackgroundCalls callsFor(QObject* context) const;
};

}  // namespace pos
