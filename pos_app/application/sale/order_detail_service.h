#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/coupon_order_link_dto.h"
#include "domain/dtos/order_detail_query.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/order_product_link_dto.h"
#include "domain/dtos/payment_method_dto.h"
#include "domain/dtos/pos_dto.h"
#include "domain/dtos/user_dto.h"
#include "domain/entities/cart_item_entity.h"
#include "domain/repositories/local_coupon_order_link_repository.h"
#include "domain/repositories/local_coupon_repository.h"
#include "domain/repositories/local_order_product_link_repository.h"
#include "domain/repositories/local_order_repository.h"
#include "domain/repositories/local_payment_method_repository.h"
#include "domain/repositories/local_pos_repository.h"
#include "domain/repositories/local_user_repository.h"
#include "domain/repositories/table_handler_mixin.h"

namespace pos {

// A stored sale read back: its cart as it was paid, the coupons it earned,
// its cashier, register, payment method and tax. For the receipt and the
// purchase history; it changes nothing. It also serves the order-detail
// tables their rows; `add` is the row source's default and fails.
class OrderDetailService : public TableHandlerMixin<CartItem, OrderDetailQuery> {
public:
    struct Repositories {
        std::shared_ptr<LocalUserRepository> users;
        std::shared_ptr<LocalPosRepository> registers;
        std::shared_ptr<LocalOrderProductLinkRepository> lines;
        std::shared_ptr<LocalPaymentMethodRepository> paymentMethods;
        std::shared_ptr<LocalOrderRepository> orders;
        std::shared_ptr<LocalCouponOrderLinkRepository> couponLinks;
        std::shared_ptr<LocalCouponRepository> coupons;
    };

    explicit OrderDetailService(Repositories repositories) : repositories_(std::move(repositories)) {}

    // The sale's cart rows in the paid cart's order, each coupon row before
    // the product row it discounted. NotFoundByOrderUuid without the order;
    // InvalidStoredCartIndexException when the stored rows do not form a cart.
    Cart getListCartItemByOrderId(const std::string& orderUuid);
    // The coupons the store server issued for the sale; an empty list, the
    // failure logged, when they cannot be read.
    std::vector<CouponDto> getCouponsReceivedByOrder(const std::string& orderUuid);
    // The same, failing when they cannot be read.
    std::vector<CouponDto> findCouponsReceivedByOrder(const std::string& orderUuid);
    // The 8 % and the 10 % tax of the rows, in whole yen.
    static int64_t getTotalTax(const Cart& rows);
    // StateError("No element") without the payment method.
    PaymentMethodDto getPaymentMethod(const OrderDto& order);
    // UserNotFoundAuthenticationException (err_pos_005) for an unknown code.
    UserDto getCashier(const OrderDto& order);
    // NullValueError for an order without a register, NotFoundPosById
    // without its row.
    PosDto getPos(const OrderDto& order);

    // The cart of `order` from its stored lines and coupon links: each row
    // stands at its `cart_index`, then coupon rows are linked to the product
    // row below their run. InvalidStoredCartIndexException for an index
    // outside the rows or used twice.
    static Cart rebuild(const OrderDto& order, const std::vector<OrderProductLinkDto>& lines,
                        const std::vector<CouponOrderLinkDto>& links);

    // The order-detail table's rows are the sale's rows in the reverse of the
    // cart's order: the product scanned first comes first, each followed by
    // its coupon rows. A sale that cannot be read fails as
    // getListCartItemByOrderId does; it never reads as a sale without rows.
    // One page of them; a page past the end is empty. No query names no sale
    // and, like a page below 0 or a page size below 1, is an
    // std::invalid_argument.
    std::vector<CartItem> getPaginationData(const Pagination& page,
                                            const std::optional<OrderDetailQuery>& query) override;
    std::vector<CartItem> getAllByQuery(const OrderDetailQuery& query) override;
    int64_t countRecords(const OrderDetailQuery& query) override;
    // A stored sale is not changed from its table: NotImplementedError.
    void update(const CartItem& row) override;

private:
    Repositories repositories_;
};

}  // namespace pos
