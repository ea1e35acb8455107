#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/sale/customer_table_data.h"
#include "application/sale/order_detail_service.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/payment_method_dto.h"
#include "domain/dtos/pos_dto.h"
#include "domain/dtos/user_dto.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

struct HistoryDetailInitial {
    OrderDto order;
    std::shared_ptr<const CustomerDto> customer;
    bool operator==(const HistoryDetailInitial& other) const;
};
struct HistoryDetailLoading {
    bool operator==(const HistoryDetailLoading&) const = default;
};
// The stored sale read back: its rows in the paid cart's order, and the order
// with them as its cart rows. The cashier and the register are kept though
// the dialog does not show them.
struct HistoryDetailLoaded {
    UserDto cashier;
    PosDto pos;
    Cart items;
    PaymentMethodDto paymentMethod;
    OrderDto order;
    std::shared_ptr<const CustomerDto> customer;
    int64_t totalTax = 0;
    bool operator==(const HistoryDetailLoaded& other) const;
};
// The sale could not be read: the outcome holds the catalog message.
struct HistoryDetailFailure {
    Outcome outcome;
    bool operator==(const HistoryDetailFailure&) const = default;
};
using HistoryDetailState =
    std::variant<HistoryDetailInitial, HistoryDetailLoading, HistoryDetailLoaded, HistoryDetailFailure>;

// The state holder of one order's detail: it reads the stored sale afresh and
// changes nothing. Any failure to read it ends in HistoryDetailFailure with
// err_com_007, a fault of the store's data, not of the member; Retry reads
// again.
class HistoryDetailCubit : public StateHolder<HistoryDetailState> {
public:
    // The member's details are kept from the history; the sale is read by the order's uuid.
    HistoryDetailCubit(std::shared_ptr<OrderDetailService> details, OrderDto order,
                       std::shared_ptr<const CustomerDto> customer, BackgroundCalls calls);

    // Loading, then the sale's rows, its register, cashier and payment method
    // and its tax, read one after another. Does nothing while a read runs.
    void init();

    // The yen a coupon row took off its product row; 0 until loaded.
    int64_t getDiscountValueWithCouponCartItem(const CartItemEntity& couponRow) const;
    // The quantities of the rows that are not coupons; 0 until loaded.
    int64_t numberOfItems() const;
    const CustomerTableData& customerViewData() const { return customerView_; }
    const OrderDto& order() const { return order_; }

private:
    std::shared_ptr<OrderDetailService> details_;
    OrderDto order_;
    std::shared_ptr<const CustomerDto> customer_;
    CustomerTableData customerView_;
    BackgroundCalls calls_;
    // How the last read ended, for the next failure's serial.
    Outcome outcome_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
