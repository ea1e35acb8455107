/*
 * Draws receipts to PDF and reads the bytes back to check texts, fonts, barcodes and page size. A
 * test starts from the full fixture receipt or from receiptOfLines, which keeps the fixture's
 * order and store but swaps in simple lines and drops the tickets, and then changes just the
 * fields it is about. The Japanese strings are loaded before anything is drawn. Several tests also
 * leave the PDF or its pictures in the print_invoice folder.
 */
#include "presentation/pages/print_invoice/print_invoice_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "generated/s.h"
#include "support/pdf_tools.h"
#include "support/receipt_fixture.h"

namespace pos {
namespace {

using test::PdfTools;

class PrintInvoiceGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { S::load(Locale{"ja", std::nullopt, std::nullopt}); }

    static std::string pdfOf(const ReceiptData& data) { return PrintInvoiceGenerator::generatePdf(data).toStdString(); }

    // A receipt with `lines` plain product lines and nothing issued.
    static ReceiptData receiptOfLines(int lines) {
        test::StoredCart cart;
        for (int i = 0; i < lines; ++i) {
            // Starting at 10000 keeps the last part at five digits, so each code has 13 digits and
            // none repeats: the first is 4900000010000 for 商品 1, the sixtieth 4900000010059 for 商品
            // 60.
            cart.product({"49000000" + std::to_string(10000 + i), "商品 " + std::to_string(i + 1), 1, 100 + i});
        }
        // Only the lines and tickets are replaced below, so the order's own fields still describe
        // the fixture sale and do not add up to these lines.
        ReceiptData data = test::fixtureReceipt();
        data.lines = ReceiptLines::group(cart.build());
        data.issuedCoupons.clear();
        data.couponPictures.clear();
        return data;
    }
};

TEST_F(PrintInvoiceGeneratorTest, EveryBlockPrintsItsTextsAndAmountsInOrder) {
    const PdfTools pdf(pdfOf(test::fixtureReceipt()));
    const std::string text = pdf.text();
    // The amounts belong together, so a changed fixture line changes several of them. The lines
    // give 300 + 180 + 294 + 1,280 - 128 - 100 + 200 = 2,026. The 8% rows are 300 + 294 = 594, of
    // which 594 × 8 / 108 = 44 is tax; the 10% rows are 180 + 1,280 - 228 = 1,232, with 1,232 × 10
    // / 110 = 112. The untaxed 200 is in neither. Points and cash make 100 + 10,000 = 10,100,
    // which leaves 8,074 in change.
    const std::vector<std::string> expected = {
        // header
        "Tovix 新宿西口店", "東京都, 新宿区, 西新宿, 1-2-3", "Tel: 03-1234-5678", "2024年12月14日(土)", "9:05",
        "登録番号： T1234567890123", "レジNo   ： レジ2", "担当者    ： 山田 花子", "領収証",
        // lines, the oldest first; a unit row from a quantity of 2; coupons under the line they were used on,
        // in the reverse of their stored order
        "おにぎり 鮭", "￥300", "軽", "(2個　ｘ　単150)", "ボールペン 黒 0.5mm", "￥180", "緑茶 500ml 会員価格",
        "￥294", "軽", "(3個　ｘ　単98)", "★", "かぜ薬 顆粒 12包", "￥1,280", "(10%オフ", "-128)", "(100円引きクーポン",
        "-100)", "収入印紙 200円", "￥200", "非",
        // totals (the count between the two sits lower, so the reading order of that row varies)
        "合計", "￥2,026", "8%対象", "￥594", "(内消費税", "￥44)", "10%対象", "￥1,232", "(内消費税", "￥112)",
        // payment, change, points
        "ポイント", "100P", "現金", "￥10,000", "VISA", "xxxx xxxx xxxx 3456", "お預り", "￥10,100", "お釣り",
        "￥8,074", "今回お買上ポイント", "20P", "ご利用可能ポイント", "1,234P",
        // tax legend, order code, closing lines
        "軽印は、軽減税率対象商品です。", "非印は、非課税象商品です。", "★印は、セルフメディケーション税制対象品です。",
        "20241214000012", "Tovix 店にご来店", "ありがとうございました。",
        // the issued coupons' tickets, in the order read
        "お得クーポン", "次回お買い物500円引き", "500", "円引き", "12345678901234567", "注意：",
        "クーポンが破れていたり、汚れていて", "スキャンできない場合は無効となります。",
        "クーポンは現金と交換できません", "お得クーポン", "化粧品 全品10%オフ", "10.0", "%引き", "76543210987654321",
        "注意："};
    EXPECT_EQ(test::missingInOrder(text, expected), "") << text;
    // The count is looked for separately, between texts whose order is fixed. It adds up
    // quantities, not rows: 2 + 1 + 3 + 1 + 1 = 8.
    EXPECT_EQ(test::missingInOrder(text, {"領収証", "8点", "8%対象"}), "") << text;
}

TEST_F(PrintInvoiceGeneratorTest, TheJapaneseFontIsEmbedded) {
    const PdfTools pdf(pdfOf(test::fixtureReceipt()));
    const auto fonts = pdf.fonts();
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(fonts.empty());
    for (const auto& font : fonts) {
        EXPECT_NE(font.find("NotoSansCJK"), std::string::npos) << font;
        EXPECT_NE(font.find(" yes "), std::string::npos) << "not embedded: " << font;
    }
    const bool bold = std::any_of(fonts.begin(), fonts.end(),
                                  [](const std::string& f) { return f.find("Bold") != std::string::npos; });
    EXPECT_TRUE(bold) << "the totals and ticket titles are bold";
}

TEST_F(PrintInvoiceGeneratorTest, TheBarcodesDecodeBackToTheirCodes) {
    const PdfTools pdf(pdfOf(test::fixtureReceipt()));
    // A receipt printer prints at 203 dpi; the order code reads at 300.
    pdf.saveAs(PdfTools::renderedFolder("print_invoice"), "fixture_receipt.pdf");
    const auto pages = pdf.renderPng(PdfTools::renderedFolder("print_invoice"), "fixture_receipt", 300);
    ASSERT_EQ(pages.size(), 1u);
    const auto codes = PdfTools::decodeBarcodes(pages[0]);
    // Only the order code is asked for here, since the narrower ticket codes may or may not decode
    // at this resolution.
    EXPECT_NE(std::find(codes.begin(), codes.end(), "20241214000012"), codes.end());

    // The tickets' codes are narrower; they read at 600.
    const auto fine = pdf.renderPng(PdfTools::renderedFolder("print_invoice"), "fixture_receipt_600dpi", 600);
    ASSERT_EQ(fine.size(), 1u);
    auto all = PdfTools::decodeBarcodes(fine[0]);
    // Sorting makes the comparison independent of the order in which the codes were found.
    // Comparing the whole list also rules out a misread extra code.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"12345678901234567", "20241214000012", "76543210987654321"}));
}

TEST_F(PrintInvoiceGeneratorTest, ThePageIsFiftyEightMillimetresWideAndAsTallAsItsContent) {
    // A short and a long receipt must leave the same space at the bottom, which a fixed page
    // height could not do for both.
    for (const int lines : {3, 60}) {
        const std::string bytes = pdfOf(receiptOfLines(lines));
        const PdfTools pdf(bytes);
        const auto pages = pdf.pages();
        ASSERT_EQ(pages.size(), 1u) << lines << " lines";
        EXPECT_NEAR(pages[0].width, 58 * PrintInvoiceGenerator::mm, 0.001);
        // At the maximum the height would no longer follow the content, so the space measured
        // below would mean nothing.
        EXPECT_LT(pages[0].height, PrintInvoiceGenerator::maxPageHeight);

        // Below the last line only the closing block's padding (31 units) and
        // the rounding up to a whole point.
        const auto words = pdf.words();
        ASSERT_FALSE(words.empty());
        // yMax grows downwards, so the largest one belongs to the lowest word on the page.
        const auto last =
            std::max_element(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.yMax < b.yMax; });
        EXPECT_EQ(last->text, "ありがとうございました。");
        const double below = pages[0].height - last->yMax;
        const double padding = 31 * PrintInvoiceGenerator::scale;
        // The margin is uneven, one point under the padding and six over it, because rounding up
        // can only add space.
        EXPECT_GT(below, padding - 1) << lines << " lines";
        EXPECT_LT(below, padding + 6) << lines << " lines";
        if (lines == 60) pdf.renderPng(PdfTools::renderedFolder("print_invoice"), "sixty_lines", 100);
    }
}

TEST_F(PrintInvoiceGeneratorTest, ReceiptsWithoutAndWithIssuedCoupons) {
    ReceiptData none = test::fixtureReceipt();
    none.issuedCoupons.clear();
    none.couponPictures.clear();
    const std::string noTickets = PdfTools(pdfOf(none)).text();
    // Both texts appear only on tickets, so their absence shows that no part of one was drawn.
    EXPECT_EQ(noTickets.find("お得クーポン"), std::string::npos);
    EXPECT_EQ(noTickets.find("注意"), std::string::npos);
    EXPECT_EQ(test::missingInOrder(noTickets, {"ありがとうございました。"}), "");

    // The tickets add to the page's height, never a page of their own.
    const PdfTools with(pdfOf(test::fixtureReceipt()));
    const PdfTools without(pdfOf(none));
    ASSERT_EQ(with.pages().size(), 1u);
    // The fixture has two tickets, and each must add more than 650 layout units on average; scale
    // turns those units into page units.
    EXPECT_GT(with.pages()[0].height, without.pages()[0].height + 2 * 650 * PrintInvoiceGenerator::scale);
}

TEST_F(PrintInvoiceGeneratorTest, ATicketPrintsWithoutAPictureItCannotShowAndCutsALongName) {
    ReceiptData data = test::fixtureReceipt();
    std::string longName;
    for (int i = 0; i < 12; ++i) longName += "とても長いクーポンの名前";
    // Twelve repeats of twelve characters make 144, far more than three lines hold. The markers at
    // both ends show which part survived: the start must print and the end must not.
    data.issuedCoupons[1].nameRM = "はじまり" + longName + "おわり";
    // One picture for each ticket: the first is bytes that are no image, the second is absent. The
    // texts of both tickets must still come out, in ticket order.
    data.couponPictures = {std::string("not a picture"), std::nullopt};
    const std::string text = PdfTools(pdfOf(data)).text();
    EXPECT_EQ(test::missingInOrder(text, {"次回お買い物500円引き", "500", "円引き", "はじまり"}), "") << text;
    EXPECT_EQ(text.find("おわり"), std::string::npos) << "the name runs past its third line";
}

TEST_F(PrintInvoiceGeneratorTest, PaymentRowsFollowTheOrdersStatusAndCard) {
    struct Case {
        const char* name;
        OrderStatus status;
        std::string serial;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    // The boundary lies between four and five characters: 3456 prints no card row, while 93456
    // prints one that ends in 3456. The status cases pin both what appears and what must stay
    // away.
    const Case cases[] = {
        {"complete: the payment method", OrderStatus::complete, "", {"現金"}, {"売掛", "VISA"}},
        {"incomplete: on account", OrderStatus::incomplete, "", {"売掛"}, {"現金", "VISA"}},
        {"initial: neither", OrderStatus::initial, "", {}, {"売掛", "現金", "VISA"}},
        {"a card serial of 4 characters is no card", OrderStatus::complete, "3456", {}, {"VISA"}},
        {"a card serial of 5 shows its last four", OrderStatus::complete, "93456", {"VISA", "xxxx xxxx xxxx 3456"}, {}},
    };
    for (const Case& c : cases) {
        ReceiptData data = receiptOfLines(1);
        data.order.statusRM = c.status;
        // The fixture receipt prints a card row of its own, so every case has to set the serial.
        data.order.debitCreditCardSerialRM = c.serial;
        const std::string text = PdfTools(pdfOf(data)).text();
        for (const auto& t : c.shown) EXPECT_NE(text.find(t), std::string::npos) << c.name << ": " << t;
        for (const auto& t : c.hidden) EXPECT_EQ(text.find(t), std::string::npos) << c.name << ": " << t;
    }
}

TEST_F(PrintInvoiceGeneratorTest, TheOrderTimeIsPrintedAsTheRegistersClockShowedIt) {
    // A time prints with its own wall-clock digits, whatever zone it is
    // marked with: no zone moves it.
    const struct {
        const char* name;
        std::optional<DateTime> orderTime;
        DateTime printedAt;
        std::vector<std::string> shown;
    } cases[] = {
        {"built by the register",
         DateTime::local(2026, 12, 15, 21, 5),
         DateTime::local(2026, 12, 15, 21, 6),
         {"2026年12月15日(火)", "21:05"}},
        {"marked UTC",
         DateTime::utc(2026, 12, 15, 21, 5),
         DateTime::local(2026, 12, 15, 21, 6),
         {"2026年12月15日(火)", "21:05"}},
        {"without a time, when it was printed",
         std::nullopt,
         DateTime::local(2025, 1, 6, 14, 5),
         {"2025年1月6日(月)", "14:05"}},
    };
    // Where an order time exists, the printing time is a minute later, so 21:05 and not 21:06
    // shows which one was used. Moving the UTC case to Tokyo time would print 06:05 on the 16th.
    for (const auto& c : cases) {
        ReceiptData data = receiptOfLines(1);
        // Without a value here, the date and time come from printedAt.
        data.order.orderTimeRM = c.orderTime;
        data.printedAt = c.printedAt;
        EXPECT_EQ(test::missingInOrder(PdfTools(pdfOf(data)).text(), c.shown), "") << c.name;
    }
}

TEST_F(PrintInvoiceGeneratorTest, DrawingTwoReceiptsAtOnceKeepsEachItsOwn) {
    ReceiptData first = receiptOfLines(2);
    first.order.codeRM = "20241214000001";
    ReceiptData second = receiptOfLines(5);
    second.order.codeRM = "20241214000002";
    std::string a, b;
    // The second receipt is drawn on this thread while the test's own thread draws the first. Each
    // writes its own string, and b may be read only after join().
    std::thread other([&] { b = pdfOf(second); });
    a = pdfOf(first);
    other.join();
    EXPECT_NE(PdfTools(a).text().find("20241214000001"), std::string::npos);
    // The first receipt has two products and the second five, so 商品 5 in the first would mean that
    // the drawings had mixed.
    EXPECT_EQ(PdfTools(a).text().find("商品 5"), std::string::npos);
    EXPECT_NE(PdfTools(b).text().find("20241214000002"), std::string::npos);
    EXPECT_NE(PdfTools(b).text().find("商品 5"), std::string::npos);
}

}  // namespace
}  // namespace pos
