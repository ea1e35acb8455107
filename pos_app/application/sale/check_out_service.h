#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "application/register/register_rows.h"
#include "application/sale/cart_items_utilities.h"
#include "application/unsettled_writes.h"
#include "domain/dtos/coupon_order_link_dto.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/order_product_link_dto.h"
#include "domain/dtos/payment_method_dto.h"
#include "domain/dtos/pos_dto.h"
#include "domain/dtos/store_dto.h"
#include "domain/dtos/user_dto.h"
#include "domain/repositories/local_activity_log_order_links_repository.h"
#include "domain/repositories/local_coupon_order_link_repository.h"
#include "domain/repositories/local_coupon_repository.h"
#include "domain/repositories/local_customer_repository.h"
#include "domain/repositories/local_order_product_link_repository.h"
#include "domain/repositories/local_order_repository.h"
#include "domain/repositories/local_pos_repository.h"
#include "domain/repositories/local_store_info_repository.h"
#include "domain/repositories/local_strategy_product_repository.h"
#include "domain/repositories/remote_order_repository.h"
#include "domain/repositories/transaction_runner.h"
#include "platform/clock.h"
#include "platform/device_info.h"

namespace pos {

// Stores a paid cart as a sale: the header, one line per product row, one
// link per coupon used with the coupon marked used, the negotiated prices'
// use counts, the member's points and the sale's link to the register's
// activity log, so that no stored sale is left out of the closing. All of it
// is stored in one transaction or none of it. Synchronous; the caller runs it
// on the store worker.
class CheckOutService : public CartItemsUtilities {
public:
    struct Repositories {
        std::shared_ptr<LocalStoreInfoRepository> stores;
        std::shared_ptr<LocalCustomerRepository> customers;
        std::shared_ptr<LocalPosRepository> registers;
        std::shared_ptr<LocalOrderRepository> orders;
        std::shared_ptr<LocalOrderProductLinkRepository> lines;
        std::shared_ptr<LocalCouponOrderLinkRepository> couponLinks;
        std::shared_ptr<LocalCouponRepository> coupons;
        std::shared_ptr<LocalStrategyProductRepository> negotiatedPrices;
        std::shared_ptr<RemoteOrderRepository> remoteOrders;
        std::shared_ptr<TransactionRunner> transactions;
        std::shared_ptr<LocalActivityLogOrderLinksRepository> activityLogOrders;
    };

    // `kept`: the register and store rows kept between sales; without it they
    // are read at every sale. `unsettled`: where a sale of unknown outcome is
    // kept until a look-up settles it (one of this service's own without it).
    CheckOutService(Repositories repositories, std::shared_ptr<DeviceInfo> device, std::shared_ptr<const Clock> clock,
                    std::shared_ptr<RegisterRows> kept = nullptr, std::shared_ptr<UnsettledWrites> unsettled = nullptr)
        : repositories_(std::move(repositories)),
          device_(std::move(device)),
          clock_(std::move(clock)),
          kept_(std::move(kept)),
          unsettled_(unsettled ? std::move(unsettled) : std::make_shared<UnsettledWrites>()) {}

    // The kind under which a sale of unknown outcome is kept.
    static constexpr const char* kUnsettledSaleKind = "sale";

    // The stored sale, its `cartItems` the given rows; none when it was not
    // stored, the failure written to the debug log. Nothing of a sale that
    // was not stored remains, so paying again is safe. A coupon of the cart
    // that a sale stored meanwhile (at this or another register) undoes the
    // whole sale with CouponIsUsedException, which reaches the caller: the
    // cashier must take the coupon off.
    // A connection lost while the sale was committed leaves its fate open:
    // the sale is then looked up by its code on a new connection and the
    // answer is what is stored. When the database cannot be reached for that,
    // PaymentOutcomeUnknownException reaches the caller: the sale may be
    // stored, and paying again could store it twice.
    std::optional<OrderDto> processPayment(const UserDto& cashier, const std::optional<CustomerDto>& member,
                                           const Cart& cart, const PaymentMethodDto& paymentMethod,
                                           int64_t receivedMoney, int64_t storeId);

    // Settles a payment whose outcome was unknown (the order that
    // PaymentOutcomeUnknownException carried): the stored sale, its
    // `cartItems` the given rows, or none when it was not stored. Again
    // PaymentOutcomeUnknownException while the database cannot tell.
    //
    // A sale of unknown outcome is kept with the register's unsettled writes
    // (the preferences store) from the moment it is unknown until this
    // settles it, so that it outlives the page and a restart.
    std::optional<OrderDto> settlePayment(const OrderDto& unsettled, const Cart& cart);

    // A sale kept unsettled: its order with the rows it was for in
    // `cartItems`, the cashier who rang it (its id and name) and its member
    // (read again; as kept when that fails, none when the member is gone). A
    // sale kept by an older register, or whose rows do not read, is its
    // order alone.
    struct KeptSale {
        OrderDto order;
        std::optional<UserDto> cashier;
        std::optional<CustomerDto> member;
    };
    // The sale kept unsettled, by this run or one before it; none without one.
    std::optional<KeptSale> keptSale() const;
    // What a sale of unknown outcome keeps, so that a restart still shows its
    // cart: the order, the rows, and the ids and names of its cashier and member.
    static Json keptSaleForm(OrderDto order, const UserDto& cashier, const std::optional<CustomerDto>& member,
                             const Cart& cart);

    // The gross profit of the cart in percent of its sales after coupons and
    // staff discounts, rounded half up; 0 for an empty cart or no sales.
    int64_t getProfitPercentage(const Cart& cart) const;

    // The header of a sale of `cart`: who, where, how paid, the amounts and
    // the points earned, complete. No id and no code; `current_point` adds
    // the points earned to the member's balance as given.
    static OrderDto newOrder(const UserDto& cashier, const std::optional<CustomerDto>& member, const Cart& cart,
                             const PaymentMethodDto& paymentMethod, int64_t receivedMoney, const PosDto& pos,
                             const StoreDto& store, const DateTime& time);
    // "yyyyMMdd" of the register's day and the day's count (the number the
    // code takes), padded to six digits.
    static std::string orderCode(const DateTime& time, int64_t countToday);
    // One line per product row, in cart order.
    static std::vector<OrderProductLinkDto> orderLines(const OrderDto& order, const Cart& cart);
    // One link per coupon row that discounts a product row: product rows in
    // cart order, each one's coupon rows in cart order.
    static std::vector<CouponOrderLinkDto> couponLinks(const OrderDto& order, const Cart& cart);

private:
    std::optional<OrderDto> storeSale(const UserDto& cashier, const std::optional<CustomerDto>& member,
                                      const Cart& cart, const PaymentMethodDto& paymentMethod, int64_t receivedMoney,
                                      int64_t storeId);
    // The writes of the sale's transaction; gives `order` its code and its store.
    OrderDto storeOrder(OrderDto& order, int64_t storeId, const std::optional<CustomerDto>& member, const Cart& cart,
                        const DateTime& time);
    // The header's store: its id and code.
    static void placeAt(OrderDto& order, const StoreDto& store);
    // Whether the sale whose COMMIT lost its answer is stored: the stored
    // order, or none. PaymentOutcomeUnknownException when it cannot be told.
    std::optional<OrderDto> lookUpAfterLostCommit(const OrderDto& order, const DateTime& time);
    void recordCoupons(const OrderDto& order, const Cart& cart);
    void forgetRows();

    Repositories repositories_;
    std::shared_ptr<DeviceInfo> device_;
    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<RegisterRows> kept_;
    std::shared_ptr<UnsettledWrites> unsettled_;
};

}  // namespace pos
