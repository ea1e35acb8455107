/*
 * Carries a sale's header from check-out to storage and on to its lines. Fields are mostly
 * optional, so an absent value stays distinct from a zero, and the getters replace absence with a
 * default where a caller needs a plain number. columns() pairs the stored fields with their
 * database keys, which lets generic record code read and write the sale without code for each
 * field. Check-out does not edit a sale in place: it fills a Changes and takes the new sale that
 * copyWith returns.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/date_time.h"
#include "domain/core/record.h"
#include "domain/dtos/dto_codecs.h"
#include "domain/dtos/order_status.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// The header of a paid sale, a row of `orders`. Amounts are whole yen.
struct OrderDto {
    // Stored under the key "id". The sale's lines copy it as their order id, and an absent one
    // reaches them as empty text.
    std::optional<std::string> uuidRM{};
    std::optional<DateTime> orderTimeRM{};
    std::optional<std::string> userCodeRM{};
    std::optional<std::string> customerCodeRM{};
    std::optional<int64_t> paymentMethodIdRM{};
    std::optional<int64_t> receivedMoneyRM{};
    std::optional<std::string> posIdRM{};
    std::optional<std::string> codeRM{};
    std::optional<int64_t> returnPointRM{};
    // Has no defaulting getter, unlike the returned and used points, so a reader of the current
    // points has to handle absence itself.
    std::optional<int64_t> currentPointRM{};
    std::optional<int64_t> usedPointRM{};
    std::optional<int64_t> finalBillRM{};
    std::optional<int64_t> totalBillRM{};
    std::optional<int64_t> tax8ValueRM{};
    std::optional<int64_t> tax10ValueRM{};
    std::optional<int64_t> totalCouponDiscountRM{};
    std::optional<int64_t> storeIdRM{};
    std::optional<std::string> debitCreditCardSerialRM{};
    std::optional<std::string> paymentMethodNameRM{};
    std::optional<std::string> userNameRM{};
    std::optional<std::string> customerNameRM{};
    std::optional<std::string> storeCodeRM{};
    // Not optional, so a sale built in code counts one item until told otherwise. The column's
    // default in columns() is the same 1; change both together.
    int64_t totalQuantityRM = 1;
    // The column's default in columns() names the same state, so the two have to stay equal.
    OrderStatus statusRM = OrderStatus::initial;
    std::optional<int64_t> billForProductsWithTax8RM{};
    std::optional<int64_t> billForProductsWithTax10RM{};
    std::optional<std::string> posNameRM{};
    std::optional<int64_t> totalFlyerDiscountRM{};
    // The sale's cart rows, for the receipt and the history; not stored.
    std::optional<Cart> cartItemsRM{};

    // Ties each database key to its member, and the key often differs from the member's name:
    // uuidRM is "id". A new stored field needs an entry here as well as a member. A third argument
    // gives the field its own codec, as for the order time and the two fields that cannot be
    // absent.
    static constexpr auto columns() {
        return std::tuple{
            field("id", &OrderDto::uuidRM),
            field("order_time", &OrderDto::orderTimeRM, LenientDateTime{}),
            field("user_code", &OrderDto::userCodeRM),
            field("customer_code", &OrderDto::customerCodeRM),
            field("payment_method_id", &OrderDto::paymentMethodIdRM),
            field("received_money", &OrderDto::receivedMoneyRM),
            field("pos_id", &OrderDto::posIdRM),
            field("code", &OrderDto::codeRM),
            field("return_point", &OrderDto::returnPointRM),
            field("current_point", &OrderDto::currentPointRM),
            field("used_point", &OrderDto::usedPointRM),
            field("final_bill", &OrderDto::finalBillRM),
            field("total_bill", &OrderDto::totalBillRM),
            field("tax_8_value", &OrderDto::tax8ValueRM),
            field("tax_10_value", &OrderDto::tax10ValueRM),
            field("total_coupon_discount", &OrderDto::totalCouponDiscountRM),
            field("store_id", &OrderDto::storeIdRM),
            field("debit_credit_card_serial", &OrderDto::debitCreditCardSerialRM),
            field("payment_method_name", &OrderDto::paymentMethodNameRM),
            field("user_name", &OrderDto::userNameRM),
            field("customer_name", &OrderDto::customerNameRM),
            field("store_code", &OrderDto::storeCodeRM),
            field("total_quantity", &OrderDto::totalQuantityRM, OrDefault<int64_t>{1}),
            field("status", &OrderDto::statusRM, OrDefault<OrderStatus>{OrderStatus::initial}),
            field("bill_for_products_with_tax_8", &OrderDto::billForProductsWithTax8RM),
            field("bill_for_products_with_tax_10", &OrderDto::billForProductsWithTax10RM),
            field("pos_name", &OrderDto::posNameRM),
            field("total_flyer_discount", &OrderDto::totalFlyerDiscountRM),
        };
    }

    // Absent amounts count as 0, an absent payment method as -1.
    int64_t returnPoint() const { return returnPointRM.value_or(0); }
    int64_t usedPoint() const { return usedPointRM.value_or(0); }
    // An unset bill and a bill of 0 yen look alike here; code that must tell them apart reads
    // finalBillRM.
    int64_t finalBill() const { return finalBillRM.value_or(0); }
    int64_t totalBill() const { return totalBillRM.value_or(0); }
    int64_t tax8Value() const { return tax8ValueRM.value_or(0); }
    int64_t tax10Value() const { return tax10ValueRM.value_or(0); }
    int64_t totalCouponDiscount() const { return totalCouponDiscountRM.value_or(0); }
    // The sale's lines take their store from here, so a sale without a store gives them store 0,
    // not an absent one.
    int64_t storeId() const { return storeIdRM.value_or(0); }
    // With -1 for absence, a stored id of 0 remains distinguishable from no payment method.
    int64_t paymentMethodId() const { return paymentMethodIdRM.value_or(-1); }
    // An absent cart and a cart without rows both come back as an empty Cart; only cartItemsRM
    // shows which it was.
    Cart cartItems() const { return cartItemsRM.value_or(Cart{}); }

    // The values that check-out changes on a sale; those left empty are kept.
    struct Changes {
        // The members are in alphabetical order, and C++20 designated initialisers must follow the
        // declaration order: one that sets code and then status is valid, the reverse is not.
        std::optional<Cart> cartItems{};
        std::optional<std::string> code{};
        // An empty optional means "keep", so 0 has to be passed explicitly to set an amount to
        // zero, and no change can make a value absent again.
        std::optional<int64_t> currentPoint{};
        std::optional<int64_t> finalBill{};
        std::optional<int64_t> returnPoint{};
        std::optional<OrderStatus> status{};
        std::optional<int64_t> tax10Value{};
        std::optional<int64_t> tax8Value{};
        std::optional<int64_t> totalBill{};
        std::optional<int64_t> totalFlyerDiscount{};
        std::optional<int64_t> usedPoint{};
    };
    // A copy with the changes; the bill, tax and point amounts and the store id
    // that are still absent become 0, so the stored sale carries numbers.
    OrderDto copyWith(const Changes& changes) const;

    std::string toStringUsedPoint() const;
};

}  // namespace pos
