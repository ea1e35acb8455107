// The wait before the printer starts: drawing the receipt PDF of a 30-line
// sale with two issued-coupon tickets (one with a picture), and the two parts
// of it that are not drawing.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>

#include <cstdlib>

#include "application/printing/receipt_data.h"
#include "application/printing/receipt_lines.h"
#include "domain/dtos/detail_product_dto.h"
#include "domain/dtos/order_detail_cart_item_dto.h"
#include "domain/dtos/order_detail_coupon_cart_item_dto.h"
#include "domain/dtos/order_detail_coupon_dto.h"
#include "generated/s.h"
#include "presentation/pages/print_invoice/code128_symbol.h"
#include "presentation/pages/print_invoice/print_invoice_generator.h"

namespace {

using namespace pos;

// 30 product rows, newest first, every third with a coupon row above it.
Cart storedCart() {
    Cart rows;
    for (int i = 0; i < 30; ++i) {
        // The coupon row takes this index as its own id, and the product pushed right after it
        // gets `id + 1`, the number handed to the coupon item below. At i = 3 four rows exist
        // already, so the coupon is 4 and its product 5. A row pushed between the two would break
        // that pairing.
        const int64_t id = static_cast<int64_t>(rows.size());
        if (i % 3 == 0) {
            CouponOrderLinkDto use;
            use.nameRM = "クーポン " + std::to_string(i);
            use.couponValueRM = 50;
            rows.push_back(std::make_shared<const OrderDetailCouponCartItemDto>(
                id + 1, std::make_shared<const OrderDetailCouponDto>(use), CartItemValues{.idRM = id}));
        }
        DetailProductDto::Values product;
        // Adding 10000 keeps the last part at five digits, so each code has 13: the first row is
        // 4900000010000, the last 4900000010029.
        product.code = "49000000" + std::to_string(10000 + i);
        product.name14 = "商品名 その" + std::to_string(i + 1) + " 500ml";
        product.taxPercentage = i % 2 == 0 ? 8 : 10;
        product.isPharmacy = i % 7 == 0;
        product.sellPrice = 98 + i * 37;
        product.price = product.sellPrice;
        rows.push_back(std::make_shared<const OrderDetailCartItemDto>(
            std::make_shared<const DetailProductDto>(product), "order",
            CartItemValues{.idRM = static_cast<int64_t>(rows.size()), .quantityRM = 1 + i % 3}));
    }
    return rows;
}

// A coupon policy's picture: any PNG of a few kilobytes serves.
std::string picture() {
    QFile file(QStringLiteral(":/assets/images/invoice_logo.png"));
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

ReceiptData receipt() {
    ReceiptData data;
    data.order.uuidRM = "order";
    data.order.codeRM = "20241214000012";
    data.order.orderTimeRM = DateTime::local(2024, 12, 14, 9, 5);
    data.order.posNameRM = "レジ2";
    data.order.userNameRM = "山田 花子";
    // Agrees with the stored rows: their quantities run 1, 2, 3 ten times over, which adds up to
    // 60.
    data.order.totalQuantityRM = 60;
    data.order.finalBillRM = 23456;
    data.order.statusRM = OrderStatus::complete;
    data.order.paymentMethodNameRM = "現金";
    data.order.receivedMoneyRM = 30000;
    data.lines = ReceiptLines::group(storedCart());
    data.store.nameRM = "Tovix 新宿西口店";
    data.store.prefectureRM = "東京都";
    data.store.phoneRM = "03-1234-5678";
    for (int i = 0; i < 2; ++i) {
        CouponDto coupon;
        coupon.codeRM = i == 0 ? "12345678901234567" : "76543210987654321";
        coupon.nameRM = i == 0 ? "次回お買い物500円引き" : "化粧品 全品10%オフ";
        coupon.couponTypeRM = i == 0 ? CouponType::amount : CouponType::percentage;
        coupon.discountAmountRM = i == 0 ? 500 : 10;
        data.issuedCoupons.push_back(coupon);
    }
    // Two entries, as many as the coupons pushed above: the picture's bytes first, then an empty
    // optional.
    data.couponPictures = {picture(), std::nullopt};
    data.printedAt = DateTime::local(2024, 12, 14, 9, 6);
    return data;
}

void BM_ReceiptPdf30LinesTwoTickets(benchmark::State& state) {
    // Built once before the loop, so reading the picture and grouping the rows stay out of the
    // timing.
    const ReceiptData data = receipt();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = PrintInvoiceGenerator::generatePdf(data);
        bytes = static_cast<std::size_t>(pdf.size());
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReceiptPdf30LinesTwoTickets)->Unit(benchmark::kMillisecond);

void BM_GroupStoredRowsIntoLines(benchmark::State& state) {
    // Made outside the loop and const, so each pass groups the same 40 rows: 30 products and 10
    // coupons.
    const Cart rows = storedCart();
    for (auto _ : state) benchmark::DoNotOptimize(ReceiptLines::group(rows));
}
BENCHMARK(BM_GroupStoredRowsIntoLines)->Unit(benchmark::kMicrosecond);

void BM_OrderCodeBarcode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Code128Symbol::encode("20241214000012"));
}
BENCHMARK(BM_OrderCodeBarcode)->Unit(benchmark::kMicrosecond);

}  // namespace

// A main of its own, because Qt's application object has to exist before text is drawn, and the
// Japanese texts are loaded before a benchmark runs.
int main(int argc, char** argv) {
    // The QGuiApplication constructor reads this, so it must be set first. The 0 keeps a value the
    // caller already exported; without one, no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Takes the arguments Qt recognises out of argc and argv before the benchmark library parses
    // the rest; what is left over after both ends the program with status 1.
    QGuiApplication app(argc, argv);
    S::load(Locale{"ja", std::nullopt, std::nullopt});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
