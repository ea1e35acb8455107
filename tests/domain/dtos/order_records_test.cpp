/*
 * Pins how order headers, sold lines and payment methods pass between JSON rows and typed records,
 * and how a sold line gets its prices from a cart. The header tests read a row or fill an OrderDto
 * by hand, then look at the raw fields, the getters and the written JSON separately, because an
 * absent value can stay empty in one and become a default in another. The line tests start either
 * from soldLineRow, a stored row they may damage, or from SoldCart, whose order, cart and single
 * row go into newPrice or strategyPrice. Database access plays no part; rows are plain Json
 * objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "../../domain/pricing/cart_fixtures.h"
#include "domain/core/null_value_error.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/order_product_link_dto.h"
#include "domain/dtos/payment_method_dto.h"

namespace pos {
namespace {

TEST(OrderDto, RowWithoutQuantityAndStatusReadsAsOneItemNotYetComplete) {
    // Absence is not kept for these two columns: the read fills in 1 and the initial status, so
    // writing the order back below stores values the row never had.
    const auto order = fromJson<OrderDto>(Json{{"id", "7f1c"}, {"code", "20240301000001"}});
    EXPECT_EQ(order.totalQuantityRM, 1);
    EXPECT_EQ(order.statusRM, OrderStatus::initial);

    const Json back = toJson(order);
    EXPECT_EQ(back["total_quantity"], 1);
    // The stored text and the enumerator differ: the column holds "initialize", while enumToString
    // gives the type and enumerator name. Using one in place of the other would break reading
    // stored rows.
    EXPECT_EQ(back["status"], "initialize");
    EXPECT_EQ(enumToString(order.statusRM), "OrderStatus.initial");
}

TEST(OrderDto, OrderTimeReadsTextsAndNeverFailsTheRead) {
    // Local time has to be nine hours ahead of UTC for the last check of this test: 00:05 UTC and
    // 09:05 local are the same moment only then.
    const DateTime nine = DateTime::local(2024, 3, 1, 9, 5, 0);
    struct Case {
        const char* name;
        Json value;
        std::optional<DateTime> expected;
    };
    // Bad input gives an empty time here instead of an error, whether it is unreadable text or not
    // text at all. The 30th of February is refused as well; it does not roll over to the 1st of
    // March.
    const Case cases[] = {
        {"ISO text with T", "2024-03-01T09:05:00.000", nine},
        {"text with a space", "2024-03-01 09:05:00", nine},
        {"UTC text is the same moment", "2024-03-01T00:05:00Z", DateTime::utc(2024, 3, 1, 0, 5)},
        {"text that is no date", "yesterday", std::nullopt},
        {"impossible day", "2024-02-30T10:00:00", std::nullopt},
        {"number", 1709251500, std::nullopt},
        {"null", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto order = fromJson<OrderDto>(Json{{"order_time", c.value}});
        EXPECT_EQ(order.orderTimeRM, c.expected);
    }
    // The table above expects a UTC value for this text; this check compares it with the local
    // value by moment, so the two forms must agree on the instant.
    EXPECT_TRUE(fromJson<OrderDto>(Json{{"order_time", "2024-03-01T00:05:00Z"}}).orderTimeRM->isAtSameMomentAs(nine));
}

TEST(OrderDto, UnknownStatusTextFailsTheRead) {
    // Status is strict where the order time is lenient: a text outside the known ones stops the
    // whole read. The error types differ too, an unknown text being an argument error and a value
    // of the wrong JSON type, such as the bill "2500", a type error, even though its digits could
    // be parsed.
    EXPECT_THROW(fromJson<OrderDto>(Json{{"status", "paid"}}), RecordArgumentError);
    EXPECT_EQ(fromJson<OrderDto>(Json{{"status", "complete"}}).statusRM, OrderStatus::complete);
    EXPECT_THROW(fromJson<OrderDto>(Json{{"total_bill", "2500"}}), RecordTypeError);
}

TEST(OrderDto, WritesTheStoredKeysInTableOrder) {
    // The order matters as well as the names, since the vectors are compared element by element. A
    // new column must be added here at its place in the record's field list.
    const std::vector<std::string> keys = {"id",
                                           "order_time",
                                           "user_code",
                                           "customer_code",
                                           "payment_method_id",
                                           "received_money",
                                           "pos_id",
                                           "code",
                                           "return_point",
                                           "current_point",
                                           "used_point",
                                           "final_bill",
                                           "total_bill",
                                           "tax_8_value",
                                           "tax_10_value",
                                           "total_coupon_discount",
                                           "store_id",
                                           "debit_credit_card_serial",
                                           "payment_method_name",
                                           "user_name",
                                           "customer_name",
                                           "store_code",
                                           "total_quantity",
                                           "status",
                                           "bill_for_products_with_tax_8",
                                           "bill_for_products_with_tax_10",
                                           "pos_name",
                                           "total_flyer_discount"};
    EXPECT_EQ(fields<OrderDto>(), keys);

    // Only three values are set, yet the written object must still hold the full key list: an
    // absent value such as code is written as null, not left out. The comparison of written keys
    // also relies on Json keeping insertion order, as the list is not alphabetical.
    OrderDto order;
    order.orderTimeRM = DateTime::local(2024, 3, 1, 9, 5, 0);
    order.statusRM = OrderStatus::complete;
    order.finalBillRM = 1100;
    const Json map = toJson(order);
    std::vector<std::string> written;
    for (const auto& [key, value] : map.items()) written.push_back(key);
    EXPECT_EQ(written, keys);
    // Milliseconds are written even when they are zero, and a local time gets no zone suffix.
    EXPECT_EQ(map["order_time"], "2024-03-01T09:05:00.000");
    EXPECT_EQ(map["status"], "complete");
    EXPECT_TRUE(map["code"].is_null());
    // Writing, reading and writing again must change nothing, which catches a key that is written
    // in a form its reader does not accept.
    EXPECT_EQ(toJson(fromJson<OrderDto>(map)), map);
}

TEST(OrderDto, GettersCountAbsentAmountsAsZeroAndAbsentPaymentAsMinusOne) {
    // The object is const and nothing is set, so the getters supply these defaults in their
    // answers without filling the fields.
    const OrderDto empty;
    EXPECT_EQ(empty.returnPoint(), 0);
    EXPECT_EQ(empty.usedPoint(), 0);
    EXPECT_EQ(empty.finalBill(), 0);
    EXPECT_EQ(empty.totalBill(), 0);
    EXPECT_EQ(empty.tax8Value(), 0);
    EXPECT_EQ(empty.tax10Value(), 0);
    EXPECT_EQ(empty.totalCouponDiscount(), 0);
    EXPECT_EQ(empty.storeId(), 0);
    // An absent payment method must not answer 0 like the amounts do; callers have to expect -1
    // here.
    EXPECT_EQ(empty.paymentMethodId(), -1);

    const auto read = fromJson<OrderDto>(Json{{"payment_method_id", 1}, {"used_point", 30}});
    EXPECT_EQ(read.paymentMethodId(), 1);
    EXPECT_EQ(read.usedPoint(), 30);
}

TEST(OrderDto, CopyWithFillsAbsentAmountsWithZeroAndKeepsTheRest) {
    // No amount is set, so the zeros found later can come only from copyWith, not from the source
    // order.
    OrderDto order;
    order.uuidRM = "a1";
    order.debitCreditCardSerialRM = "";
    // The code has to stay text: as a number it would shrink to 42 and lose its leading zeros.
    order.customerCodeRM = "00000000000000000042";
    order.statusRM = OrderStatus::incomplete;

    // Passing one amount still settles the others: tax, final bill, points returned and used,
    // coupon total and store id become 0 in the copy although they were empty in the source.
    const OrderDto copy = order.copyWith({.totalBill = 2500});
    const Json map = toJson(copy);
    EXPECT_EQ(map["tax_8_value"], 0);
    EXPECT_EQ(map["tax_10_value"], 0);
    EXPECT_EQ(map["total_bill"], 2500);
    EXPECT_EQ(map["final_bill"], 0);
    EXPECT_EQ(map["return_point"], 0);
    EXPECT_EQ(map["used_point"], 0);
    EXPECT_EQ(map["total_coupon_discount"], 0);
    EXPECT_EQ(map["store_id"], 0);
    // These three are outside the zero filling and stay null, so a copy does not make every number
    // present.
    EXPECT_TRUE(map["current_point"].is_null());
    EXPECT_TRUE(map["total_flyer_discount"].is_null());
    EXPECT_TRUE(map["bill_for_products_with_tax_8"].is_null());
    // An empty text counts as a value and is copied as it is, not turned into null.
    EXPECT_EQ(map["debit_credit_card_serial"], "");
    EXPECT_EQ(map["customer_code"], "00000000000000000042");
    EXPECT_EQ(map["id"], "a1");
    EXPECT_EQ(map["status"], "incomplete");
}

TEST(OrderDto, CopyWithReplacesOnlyWhatItIsGiven) {
    OrderDto order;
    order.codeRM = "20240301000001";
    order.returnPointRM = 12;
    order.currentPointRM = 300;
    order.totalCouponDiscountRM = 150;
    order.storeIdRM = 3;
    order.billForProductsWithTax10RM = 1100;

    // Designated initialisers must follow the declaration order of the argument struct, so the
    // names cannot be rearranged freely. Fields not named keep the source's value: the return
    // point stays 12 while the current point goes from 300 to 312.
    const OrderDto copy = order.copyWith(
        {.code = "20240301000002", .currentPoint = 312, .status = OrderStatus::complete, .usedPoint = 5});
    EXPECT_EQ(copy.codeRM, "20240301000002");
    EXPECT_EQ(copy.currentPointRM, 312);
    EXPECT_EQ(copy.statusRM, OrderStatus::complete);
    EXPECT_EQ(copy.usedPointRM, 5);
    EXPECT_EQ(copy.returnPointRM, 12);
    EXPECT_EQ(copy.totalCouponDiscountRM, 150);
    EXPECT_EQ(copy.storeIdRM, 3);
    EXPECT_EQ(copy.billForProductsWithTax10RM, 1100);
    // copyWith returns a new order, so the source must still hold its old code after the call.
    EXPECT_EQ(order.codeRM, "20240301000001") << "the original is left as it was";
}

TEST(OrderDto, UsedPointDebugText) {
    // The current point is left unset on purpose next to a used point of 0: the text has to print
    // null for the first and 0 for the second, keeping absent and zero apart.
    OrderDto order;
    order.uuidRM = "u1";
    order.codeRM = "20240301000003";
    order.returnPointRM = 10;
    order.usedPointRM = 0;
    EXPECT_EQ(order.toStringUsedPoint(),
              "OrderDto{uuidRM: u1, codeRM: 20240301000003, returnPointRM: 10, currentPointRM: null, usedPointRM: 0}");
}

// Builds a new row on each call, so a test may erase or overwrite keys without touching another
// test. The two strategy columns are left out; the read accepts that and leaves them empty.
Json soldLineRow() {
    return Json{{"id", "l1"},
                {"order_id", "o1"},
                {"product_code", "4901234567894"},
                {"quantity", 2},
                {"coupon_value", 50},
                {"new_price", 980},
                {"sell_price", 980},
                {"store_id", 3},
                {"cart_index", 1},
                {"product_price", 1000},
                {"is_pharmacy", false},
                {"product_name_14", "ミネラル水"},
                {"product_name_25", "ミネラルウォーター 2L"},
                {"tax_percentage", 8},
                {"tax_value", 72.59}};
}

TEST(OrderProductLinkDto, ReadsARowAndWritesItBackInTableOrder) {
    const auto line = fromJson<OrderProductLinkDto>(soldLineRow());
    EXPECT_EQ(line.cartIndexRM, 1);
    EXPECT_DOUBLE_EQ(line.taxValueRM, 72.59);
    EXPECT_EQ(line.strategyPriceRM, std::nullopt);
    // The field list includes the strategy columns that the row lacks, so it comes from the record
    // type and not from the keys that were read.
    EXPECT_EQ(fields<OrderProductLinkDto>(),
              (std::vector<std::string>{"id", "order_id", "product_code", "quantity", "coupon_value",
                                        "strategy_product_id", "new_price", "sell_price", "strategy_price", "store_id",
                                        "cart_index", "product_price", "is_pharmacy", "product_name_14",
                                        "product_name_25", "tax_percentage", "tax_value"}));
    // Compares the second writing with the first, not with the source row, because the source
    // lacks the strategy columns that the writer adds as null.
    EXPECT_EQ(toJson(fromJson<OrderProductLinkDto>(toJson(line))), toJson(line));
}

TEST(OrderProductLinkDto, RequiredValuesFailTheReadAndAbsentSellPriceIsZero) {
    struct Case {
        const char* name;
        const char* key;
        Json value;  // null removes the key
    };
    // Each case damages one key of an otherwise complete row. Types are not converted: 0 is not
    // accepted as false, and the text "72.59" is not parsed as a number.
    const Case failing[] = {
        {"cart index absent", "cart_index", nullptr},  {"pharmacy flag absent", "is_pharmacy", nullptr},
        {"pharmacy flag as number", "is_pharmacy", 0}, {"name 14 absent", "product_name_14", nullptr},
        {"name 25 not text", "product_name_25", 25},   {"tax percentage absent", "tax_percentage", nullptr},
        {"tax value as text", "tax_value", "72.59"},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.name);
        // A fresh row for each case keeps the damage from adding up; otherwise a later case could
        // throw because of an earlier one.
        Json row = soldLineRow();
        if (c.value.is_null())
            row.erase(c.key);
        else
            row[c.key] = c.value;
        EXPECT_THROW(fromJson<OrderProductLinkDto>(row), RecordTypeError);
    }

    // The selling price is the lenient exception: without its key the read succeeds and gives 0.
    Json row = soldLineRow();
    row.erase("sell_price");
    EXPECT_EQ(fromJson<OrderProductLinkDto>(row).sellPriceRM, 0);
    // A fractional number is accepted for an integer column and loses its fraction: 4.7 gives 4,
    // where rounding would give 5.
    row["cart_index"] = 4.7;
    EXPECT_EQ(fromJson<OrderProductLinkDto>(row).cartIndexRM, 4);
}

// A sale of the cart [10 % coupon on position 1; cold medicine 1000 yen at
// 10 % x 2; water 500 yen at 8 %], stored as "o1" in store 3.
struct SoldCart {
    // Only the UUID and the store are set, which are the two header values the line tests expect
    // to find again in each line.
    OrderDto order;
    Cart cart;

    SoldCart() {
        order.uuidRM = "o1";
        order.storeIdRM = 3;
        // Copies the fixture product before changing it, so the flag and names set below do not
        // reach the object that testing::product returned.
        auto medicine = std::make_shared<ProductDto>(*testing::product(1000, 10, "4987000000011"));
        medicine->isPharmacyRM = true;
        medicine->name14RM = "かぜ薬";
        medicine->name25RM = "かぜ薬 12錠";
        // The order of the rows is part of the fixture: numbering gives the medicine position 1
        // and the water position 2, and the coupon names its target by position. Moving a row
        // would put the coupon on another product and break the expected lines.
        cart = testing::numbered({testing::couponFor(1, testing::percent(10)), testing::plain(medicine, 2),
                                  testing::plain(testing::product(500, 8))});
    }
};

// Works on its own copy of the negotiated price, adds the UUID, and hands it out as a pointer to
// const so that a cart row can share it.
std::shared_ptr<const StrategyProductDto> negotiatedWithId(int64_t price, const std::string& uuid) {
    auto s = std::make_shared<StrategyProductDto>(*testing::negotiated(price));
    s->uuidRM = uuid;
    return s;
}

TEST(OrderProductLinkDto, ProductRowLineCarriesItsCouponValueAndPrices) {
    const SoldCart sale;
    // The whole cart is passed along with the row because the coupon is a row of its own; newPrice
    // has to look for coupons aimed at this row's position.
    const Json line = toJson(OrderProductLinkDto::newPrice(sale.order, sale.cart, *sale.cart[1]));
    EXPECT_EQ(line["order_id"], "o1");
    EXPECT_EQ(line["product_code"], "4987000000011");
    EXPECT_EQ(line["quantity"], 2);
    // The coupon value is per unit, so the quantity of 2 does not double it, while the tax covers
    // both units: 2 x 1000 x 10 % = 200. The new and selling prices stay at 1000, the coupon being
    // recorded only in its own column.
    EXPECT_EQ(line["coupon_value"], 100) << "10 % of one unit of 1000";
    EXPECT_EQ(line["new_price"], 1000);
    EXPECT_EQ(line["sell_price"], 1000);
    EXPECT_EQ(line["store_id"], 3);
    EXPECT_EQ(line["cart_index"], 1);
    EXPECT_EQ(line["product_price"], 1000);
    EXPECT_EQ(line["is_pharmacy"], true);
    EXPECT_EQ(line["product_name_14"], "かぜ薬");
    EXPECT_EQ(line["product_name_25"], "かぜ薬 12錠");
    EXPECT_EQ(line["tax_percentage"], 10);
    EXPECT_DOUBLE_EQ(line["tax_value"].get<double>(), 200.0) << "the row's tax without its coupons";
    EXPECT_TRUE(line["strategy_product_id"].is_null());
    EXPECT_TRUE(line["strategy_price"].is_null());
    EXPECT_TRUE(line["id"].is_null());

    // The coupon targets position 1, so this row at position 2 gets 0 and not null. The missing
    // flag and name are replaced as well, which matters because those columns must be present when
    // a line is read.
    const Json water = toJson(OrderProductLinkDto::newPrice(sale.order, sale.cart, *sale.cart[2]));
    EXPECT_EQ(water["coupon_value"], 0);
    EXPECT_EQ(water["is_pharmacy"], false) << "an absent flag";
    EXPECT_EQ(water["product_name_14"], "") << "an absent name";
    EXPECT_EQ(water["cart_index"], 2);
}

TEST(OrderProductLinkDto, ChangedPriceIsTheNewAndSellingPrice) {
    struct Case {
        const char* name;
        int64_t yen;
        int64_t price;
    };
    // The change is subtracted from the price, so a negative amount raises it: 1000 - (-200) =
    // 1200, and 1000 - 200 = 800.
    const Case cases[] = {{"raised", -200, 1200}, {"lowered", 200, 800}, {"kept", 0, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Cart cart = testing::numbered({testing::changed(testing::product(1000, 10), c.yen, 3)});
        const auto line = OrderProductLinkDto::newPrice(OrderDto{}, cart, *cart[0]);
        EXPECT_EQ(line.newPriceRM, c.price);
        EXPECT_EQ(line.sellPriceRM, c.price);
        EXPECT_EQ(line.productPriceRM, 1000) << "the price before the change";
        // Tax follows the changed price and the quantity of 3: the raised case gives 1200 x 3 x
        // 0.10 = 360, the lowered one 240.
        EXPECT_DOUBLE_EQ(line.taxValueRM, c.price * 3 * 0.10);
        EXPECT_EQ(line.orderUuidRM, "") << "a sale without a UUID";
        EXPECT_EQ(line.storeIdRM, 0) << "a sale without a store";
    }
}

TEST(OrderProductLinkDto, StrategyRowLineCarriesTheNegotiatedPrice) {
    const SoldCart sale;
    struct Case {
        const char* name;
        std::optional<int64_t> staffYen;
        int64_t couponValue;
    };
    // A staff discount is stored as the coupon value only when it lowers the price: 100 gives 100,
    // while -50 gives 0, as does no discount.
    const Case cases[] = {{"no staff discount", std::nullopt, 0}, {"lowered by 100", 100, 100}, {"raised", -50, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is built by hand with position 4 instead of taken from SoldCart, which has no
        // strategy row; that position must come back as the cart index.
        const CartItem row = std::make_shared<const StrategyCartItemDto>(
            negotiatedWithId(800, "s9"), testing::product(1000, 8),
            CartItemValues{.idRM = 4,
                           .quantityRM = 2,
                           .staffDiscountRM = c.staffYen ? StaffDiscountDto::fromYen(*c.staffYen) : nullptr});
        const Json line = toJson(OrderProductLinkDto::strategyPrice(sale.order, *row));
        // The negotiated price goes to the strategy column and the new price stays null, the
        // reverse of a line made by newPrice.
        EXPECT_TRUE(line["new_price"].is_null());
        EXPECT_TRUE(line["id"].is_null());
        EXPECT_EQ(line["strategy_product_id"], "s9");
        EXPECT_EQ(line["strategy_price"], 800);
        // The staff discount changes neither the selling price nor the tax: both stay based on 800
        // in the three cases.
        EXPECT_EQ(line["sell_price"], 800);
        EXPECT_EQ(line["coupon_value"], c.couponValue);
        EXPECT_EQ(line["product_price"], 1000);
        EXPECT_EQ(line["cart_index"], 4);
        EXPECT_DOUBLE_EQ(line["tax_value"].get<double>(), 128.0) << "8 % of 2 x 800";
    }
    // Row 1 is a product row without a negotiated price, so strategyPrice refuses it with an
    // exception.
    EXPECT_THROW(OrderProductLinkDto::strategyPrice(sale.order, *sale.cart[1]), std::invalid_argument);
}

TEST(OrderProductLinkDto, ARowWithoutPositionHasNoLine) {
    const SoldCart sale;
    // The position is removed explicitly with nullopt. It would become the cart index, which a
    // stored line must have, so newPrice throws before such a line can exist.
    const CartItem noId =
        std::make_shared<const CartItemDto>(testing::product(100, 10), CartItemValues{.idRM = std::nullopt});
    EXPECT_THROW(OrderProductLinkDto::newPrice(sale.order, sale.cart, *noId), NullValueError);
}

TEST(OrderProductLinkDto, DebugTextLeavesOutTheTaxValue) {
    const SoldCart sale;
    // The debug text has its own field order, unlike the stored key order, and prints absent
    // values as null. A reordering there breaks this literal only, not the stored form.
    EXPECT_EQ(OrderProductLinkDto::newPrice(sale.order, sale.cart, *sale.cart[1]).toString(),
              "OrderProductLinkDto{orderUuidRM: o1, productCodeRM: 4987000000011, quantityRM: 2, couponValueRM: 100, "
              "newPriceRM: 1000, strategyProductUuidRM: null, sellPriceRM: 1000, strategyPriceRM: null, storeIdRM: 3, "
              "uuidRM: null, cartIndexRM: 1, productPriceRM: 1000, isPharmacyRM: true, productName14RM: かぜ薬, "
              "productName25RM: かぜ薬 12錠, taxPercentageRM: 10}");
}

TEST(OrderDto, CartItemsAreEmptyUntilGivenAndCopiedAlong) {
    const SoldCart sale;
    EXPECT_TRUE(fromJson<OrderDto>(Json{{"id", "o1"}}).cartItems().empty()) << "a sale read from the database";
    EXPECT_TRUE(OrderDto{}.cartItems().empty());

    const OrderDto withRows = sale.order.copyWith({.cartItems = sale.cart});
    // Stops the test here if the count is wrong, since the next line indexes into the rows.
    ASSERT_EQ(withRows.cartItems().size(), 3u);
    // Cart rows are shared pointers, so this compares addresses: copying an order copies the list
    // but shares the row objects.
    EXPECT_EQ(withRows.cartItems()[1], sale.cart[1]) << "the same row objects";
    EXPECT_FALSE(toJson(withRows).contains("cart_items")) << "the rows are not stored with the header";
    EXPECT_EQ(fields<OrderDto>().size(), 28u);

    // Leaving the rows out of the arguments means keep them, not clear them.
    const OrderDto recoded = withRows.copyWith({.code = "20240301000009"});
    EXPECT_EQ(recoded.cartItems().size(), 3u) << "a copy keeps the rows";
    EXPECT_TRUE(sale.order.cartItems().empty()) << "the original is left as it was";
}

TEST(PaymentMethodDto, ReadsOptionalValues) {
    // The id arrives as the real number 1.0 but must be held and written as the integer 1, which
    // is why the exact text is compared.
    const auto cash = fromJson<PaymentMethodDto>(Json{{"id", 1.0}, {"type", "CASH"}, {"name", "現金"}});
    EXPECT_EQ(cash.idRM, 1);
    EXPECT_EQ(toJson(cash).dump(), R"({"id":1,"type":"CASH","name":"現金"})");
    EXPECT_EQ(cash.typeRM, "CASH");
    EXPECT_EQ(cash.nameRM, "現金");
    // An empty object is a valid payment method; its three values are optional and stay empty
    // rather than taking defaults.
    const auto none = fromJson<PaymentMethodDto>(Json::object());
    EXPECT_EQ(none.idRM, std::nullopt);
    EXPECT_EQ(none.typeRM, std::nullopt);
    EXPECT_EQ(none.nameRM, std::nullopt);
}

}  // namespace
}  // namespace pos
