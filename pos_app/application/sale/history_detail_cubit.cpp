/*
 * Reads one stored sale through the order detail service and turns it into the holder's state.
 * init queues a single step that emits the loading state, runs the service reads in one background
 * call and then emits either a complete HistoryDetailLoaded or a failure, so a half-read sale
 * never shows. The two figures at the end are worked out from the loaded state at each call and
 * stored nowhere.
 */
#include "application/sale/history_detail_cubit.h"

#include <stdexcept>
#include <utility>

#include "application/sale/check_out_state.h"
#include "application/sale/coupon_service.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {

// The order is compared by its JSON, but the customer by its pointer: two separate objects with
// equal contents count as different.
bool HistoryDetailInitial::operator==(const HistoryDetailInitial& other) const {
    return toJson(order) == toJson(other.order) && customer == other.customer;
}

bool HistoryDetailLoaded::operator==(const HistoryDetailLoaded& other) const {
    return toJson(cashier) == toJson(other.cashier) && toJson(pos) == toJson(other.pos) &&
           sameRows(items, other.items) && toJson(paymentMethod) == toJson(other.paymentMethod) &&
           toJson(order) == toJson(other.order) && customer == other.customer && totalTax == other.totalTax;
}

// The state copies order and customer before the members move them away. customerView_ is built
// from the member customer_, which therefore has to stay declared before it.
HistoryDetailCubit::HistoryDetailCubit(std::shared_ptr<OrderDetailService> details, OrderDto order,
                                       std::shared_ptr<const CustomerDto> customer, BackgroundCalls calls)
    : StateHolder(HistoryDetailInitial{order, customer}),
      details_(std::move(details)),
      order_(std::move(order)),
      customer_(std::move(customer)),
      customerView_(customer_ ? CustomerTableData::fromDto(*customer_) : CustomerTableData{}),
      calls_(std::move(calls)) {}

void HistoryDetailCubit::init() {
    // A read on its way is the one asked for.
    if (!operations_.idle()) return;
    debugLog()->debug("order {}: reading its detail", order_.codeRM.value_or(""));
    operations_.enqueue(
        "HistoryDetailCubit.init",
        [this](const OperationQueue::Handle& op) {
            emit(HistoryDetailLoading{});
            // The reads work on copies of the service, order and customer, not on the holder's own
            // fields.
            calls_.run(
                [details = details_, order = order_, customer = customer_] {
                    if (!details) throw std::logic_error("no order detail service");
                    HistoryDetailLoaded read;
                    read.items = details->getListCartItemByOrderId(order.uuidRM.value_or(""));
                    read.pos = details->getPos(order);
                    read.cashier = details->getCashier(order);
                    read.paymentMethod = details->getPaymentMethod(order);
                    // The tax is summed from the rows, so they have to be read before this.
                    read.totalTax = OrderDetailService::getTotalTax(read.items);
                    read.order = order;
                    read.order.cartItemsRM = read.items;
                    read.customer = customer;
                    return read;
                },
                op.finish([this](HistoryDetailLoaded read) { emit(std::move(read)); }), op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("the detail of order {} could not be read: {}", order_.codeRM.value_or(""),
                              describeFailure(error));
            // The running outcome is kept in the holder because the loading state between two
            // attempts carries none to count on from.
            outcome_ = outcome_.next(S::current().err_com_007());
            emit(HistoryDetailFailure{outcome_});
        });
}

int64_t HistoryDetailCubit::getDiscountValueWithCouponCartItem(const CartItemEntity& couponRow) const {
    const auto* loaded = std::get_if<HistoryDetailLoaded>(&state());
    if (!loaded) return 0;
    return CouponService::getDiscountValueWithCouponCartItem2(couponRow, loaded->items);
}

int64_t HistoryDetailCubit::numberOfItems() const {
    const auto* loaded = std::get_if<HistoryDetailLoaded>(&state());
    if (!loaded) return 0;
    int64_t count = 0;
    for (const auto& row : loaded->items) {
        // Two product rows of 2 and 3 pieces with one coupon row give 5.
        if (!row->isCoupon()) count += row->quantity();
    }
    return count;
}

}  // namespace pos
