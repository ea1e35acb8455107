/*
 * Builds one sale whose cart, order and store agree with each other, and joins them with issued
 * coupons into a complete receipt. The order's totals are written out, not computed from the cart,
 * so a change to a cart row must be carried over to them by hand.
 */
#pragma once

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <string>

#include "application/printing/receipt_data.h"
#include "application/printing/receipt_lines.h"
#include "support/stored_cart.h"

namespace pos::test {

// The sale the receipt tests print: both tax rates, a tax-free and a
// self-medication item, a changed price, a negotiated row, two coupons on
// one line, a member's points and two issued coupons.
inline Cart fixtureCart(const std::string& orderUuid = "order-1") {
    // Both coupons name the medicine's code, so its line comes to 1280 - 100 - 128 = 1052.
    return StoredCart()
        .product({"4900000000005", "収入印紙 200円", 1, 200, 0})
        .coupon({"100円引きクーポン", 100, {"4900000000004"}})
        .coupon({"10%オフ", 128, {"4900000000004"}})
        .product({"4900000000004", "かぜ薬 顆粒 12包", 1, 1280, 10, true})
        .product({"4900000000003", "緑茶 500ml 会員価格", 3, 98, 8, false, 120, true})
        .product({"4900000000002", "ボールペン 黒 0.5mm", 1, 180, 10, false, 200})
        .product({"4900000000001", "おにぎり 鮭", 2, 150, 8})
        .build(orderUuid);
}

inline StoreDto fixtureStore() {
    StoreDto store;
    store.idRM = 7;
    store.nameRM = "Tovix 新宿西口店";
    store.prefectureRM = "東京都";
    store.cityRM = "新宿区";
    store.districtRM = "西新宿";
    store.fullAddressRM = "1-2-3";
    store.phoneRM = "03-1234-5678";
    store.registrationCodeRM = "T1234567890123";
    return store;
}

inline OrderDto fixtureOrder(const std::string& orderUuid = "order-1") {
    OrderDto order;
    order.uuidRM = orderUuid;
    order.codeRM = "20241214000012";
    order.orderTimeRM = DateTime::local(2024, 12, 14, 9, 5);
    order.posNameRM = "レジ2";
    order.userNameRM = "山田 花子";
    // Must equal the idRM that fixtureStore() sets.
    order.storeIdRM = 7;
    order.totalQuantityRM = 8;
    // The cart's lines add up to this: 200 + 1052 + 3 × 98 + 180 + 2 × 150 = 2026.
    order.finalBillRM = 2026;
    // Tax is included: 294 + 300 = 594, of which 594 × 8 / 108 = 44 is tax. Likewise 1052 + 180 =
    // 1232 at 10% contains 112.
    order.billForProductsWithTax8RM = 594;
    order.tax8ValueRM = 44;
    order.billForProductsWithTax10RM = 1232;
    order.tax10ValueRM = 112;
    order.statusRM = OrderStatus::complete;
    order.paymentMethodNameRM = "現金";
    order.receivedMoneyRM = 10000;
    order.usedPointRM = 100;
    order.returnPointRM = 20;
    order.currentPointRM = 1234;
    order.debitCreditCardSerialRM = "4111111111113456";
    return order;
}

// The type decides how `discount` reads: 500 with amount is a sum of money, 10 with percentage is
// a rate.
inline CouponDto issuedCoupon(std::string code, std::string name, CouponType type, double discount) {
    CouponDto coupon;
    coupon.codeRM = std::move(code);
    coupon.nameRM = std::move(name);
    coupon.couponTypeRM = type;
    coupon.discountAmountRM = discount;
    return coupon;
}

// A small picture of the coupon policy, as PNG bytes.
inline std::string couponPicture() {
    QImage image(216, 194, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background must be filled before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(40, 30, 136, 134));
    // Ends painting before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

inline ReceiptData fixtureReceipt() {
    ReceiptData data;
    data.order = fixtureOrder();
    // Both fixtures use the default uuid "order-1", which keeps the lines and the order together.
    data.lines = ReceiptLines::group(fixtureCart());
    data.store = fixtureStore();
    data.issuedCoupons = {issuedCoupon("12345678901234567", "次回お買い物500円引き", CouponType::amount, 500),
                          issuedCoupon("76543210987654321", "化粧品 全品10%オフ", CouponType::percentage, 10)};
    // Runs parallel to issuedCoupons: the first has a picture, the second none.
    data.couponPictures = {couponPicture(), std::nullopt};
    data.printedAt = DateTime::local(2024, 12, 14, 9, 6);
    return data;
}

}  // namespace pos::test
