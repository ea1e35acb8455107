/*
 * Opens sales from the purchase history and checks what the detail dialog shows: the member, the
 * lines, the totals, a contract price and a failed read with its retry. The sales are paid through
 * the checkout service, so the expected amounts are partly literals and partly taken from the
 * order it returns. openDetail() hands the dialog over once its loading state has ended, so its
 * parts can be read at once. Closing by button and by Escape must both bring the keyboard focus
 * back to the scan area.
 */
#include "presentation/pages/check_out/history/history_detail_dialog.h"

#include <QLabel>

#include "design_system_widgets/buttons/custom_button.h"
#include "domain/utils/currency.h"
#include "presentation/pages/check_out/history/history_fixture.h"

namespace pos {
namespace {

using HistoryDetailTest = test::HistoryTest;

// The texts of a widget's labels, top to bottom as laid out.
std::vector<std::string> labelTexts(QWidget* widget) {
    std::vector<std::string> texts;
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts.push_back(label->text().toStdString());
    }
    return texts;
}
// Matches a label's whole text, not a part of it: a label "(契) 800" does not satisfy a search for
// "800".
bool shows(QWidget* widget, const std::string& text) {
    const auto texts = labelTexts(widget);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(HistoryDetailTest, ATappedRowShowsTheSaleAsItWasSoldAndCloseGivesTheScanAreaBack) {
    // From the top: the 10 % coupon on rice, rice twice, tea lowered by 150 yen.
    const OrderDto order =
        paid(cartOf({couponRow(test::kTenPercentOnRice), row(test::kHistoryRice, 2), row(test::kHistoryTea, 1, 150)}));
    memberScanned();
    ASSERT_EQ(history()->rows().size(), 1u);
    HistoryDetailDialog* dialog = openDetail(0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(std::holds_alternative<HistoryDetailLoaded>(dialog->cubit().state()));

    ASSERT_NE(dialog->memberTable(), nullptr);
    // Gender and member type are stored as 'female' and 'himawari'; the table has to show their
    // Japanese names.
    for (const char* text :
         {"20000000000000000001", "山田花子", "0312345678", "hanako@example.jp", "女性", "ヒマワリ"}) {
        EXPECT_TRUE(shows(dialog->memberTable(), text)) << text;
    }
    ASSERT_NE(dialog->itemTable(), nullptr);
    // The price cells: tea's list price over the price it was sold at; the coupon's value on rice in red.
    for (const char* text : {"1000", "850", "2000", "10%", "8%", "- 10 %", "- 200", "4,000"}) {
        // 850 is 1,000 less the 150 taken off; 4,000 is twice 2,000, and - 200 is 10 % of that.
        // The unit prices stand without a thousands separator, the line total with one.
        EXPECT_TRUE(shows(dialog->itemTable(), text)) << text;
    }

    // The three items are two rice and one tea; the coupon row does not count. The `sale` total of
    // 200 is the coupon's value alone, without the 150 yen taken off tea.
    const std::pair<HistoryDetailDialog::Total, std::string> totals[] = {
        {HistoryDetailDialog::numberOfItems, "3"},
        {HistoryDetailDialog::totalBill,
         FormatMoney::formatMoney(double(order.totalBill() - order.totalCouponDiscount()))},
        {HistoryDetailDialog::sale, "200"},
        {HistoryDetailDialog::tax, FormatMoneyInt::formatMoney(order.tax8Value() + order.tax10Value())},
        {HistoryDetailDialog::pay, FormatMoney::formatMoney(double(order.finalBill()))},
        {HistoryDetailDialog::paymentMethod, "現金"},
        {HistoryDetailDialog::point, std::to_string(order.returnPoint()) + "P"},
        {HistoryDetailDialog::pointUsed, "0P"},
        {HistoryDetailDialog::pointRemaining, std::to_string(order.currentPointRM.value_or(0)) + "P"},
    };
    for (const auto& [row, text] : totals) EXPECT_EQ(dialog->totalValue(row)->text().toStdString(), text) << row;
    // The totals above are compared with the order itself; this ties the order to the cart: 850 +
    // 4,000 - 200 is 4,650 yen before both taxes.
    EXPECT_EQ(order.finalBill(), 850 + 4000 - 200 + order.tax8Value() + order.tax10Value());
    test::saveOverPng(stage.window(), dialog, QStringLiteral("history_detail_dialog"));
    // "Close" and "Print invoice" stand in the dialog unscrolled; the rows scroll above them.
    auto* content = dialog->findChild<QScrollArea*>(QStringLiteral("historyDetailContent"));
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->verticalScrollBar()->value(), 0);
    // Panel and buttons are both converted to the window's coordinates, as their own positions are
    // relative to different parents.
    const QRect panel(dialog->panel()->mapTo(stage.window(), QPoint(0, 0)), dialog->panel()->size());
    for (QWidget* button :
         {static_cast<QWidget*>(dialog->closeButton()), static_cast<QWidget*>(dialog->printButton())}) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(panel.contains(QRect(button->mapTo(stage.window(), QPoint(0, 0)), button->size())));
        EXPECT_FALSE(content->widget()->isAncestorOf(button)) << "not among the rows that scroll";
    }
    EXPECT_TRUE(stage.window()->rect().contains(panel));
    // The totals, scrolled into view.
    content->verticalScrollBar()->setValue(content->verticalScrollBar()->maximum());
    test::saveOverPng(stage.window(), dialog, QStringLiteral("history_detail_dialog_totals"));

    // The dialog may be deleted while settle() runs the loop. The guarded pointer then turns null,
    // where the plain one would dangle.
    QPointer<HistoryDetailDialog> open(dialog);
    click(dialog->closeButton());
    settle();
    EXPECT_TRUE(open.isNull() || open->hasEnded());
    EXPECT_TRUE(focusOnScanArea());
}

TEST_F(HistoryDetailTest, ANegotiatedSaleShowsItsContractPriceAndEscapeCloses) {
    paid(cartOf({couponRow(test::kHundredOffTea), negotiatedTea()}));
    memberScanned();
    HistoryDetailDialog* dialog = openDetail(0);
    ASSERT_NE(dialog, nullptr);
    // The fixture's contract price of 800 is marked (契) beside the list price of 1,000, and the
    // 100-yen coupon keeps a row of its own.
    for (const char* text : {"1000", "(契) 800", "- 100", "800"}) EXPECT_TRUE(shows(dialog->itemTable(), text)) << text;
    EXPECT_EQ(dialog->totalValue(HistoryDetailDialog::numberOfItems)->text(), QStringLiteral("1"));
    test::saveOverPng(stage.window(), dialog, QStringLiteral("history_detail_dialog_negotiated"));

    // The checkout goes on while the detail is open: a scan is rung up.
    checkOut->handleScannedBarcode(test::kHistoryRice);
    settle();
    // paid() gives its cart straight to the service, so the checkout's own cart was empty until
    // this scan.
    ASSERT_EQ(checkOut->state().cartItems.size(), 1u);

    QPointer<HistoryDetailDialog> open(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(open.isNull() || open->hasEnded());
    EXPECT_TRUE(focusOnScanArea());
}

TEST_F(HistoryDetailTest, ADetailThatCannotBeReadSaysTheServersMessageAndRetryReadsIt) {
    paid(cartOf({row(test::kHistoryTea)}));
    memberScanned();
    // Renamed after the history has been listed, so that the row can still be tapped and only the
    // detail's read fails.
    exec("ALTER TABLE order_product_links RENAME TO lines_gone");
    HistoryDetailDialog* dialog = openDetail(0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->failureText(), nullptr);
    EXPECT_EQ(dialog->failureText()->text().toStdString(), S::current().err_com_007());
    EXPECT_NE(dialog->failureText()->text().toStdString(), S::current().err_pos_006());
    // Failure text and item table exclude each other; after the retry below the two have changed
    // places.
    EXPECT_EQ(dialog->itemTable(), nullptr);
    test::saveOverPng(stage.window(), dialog, QStringLiteral("history_detail_dialog_failed"));

    exec("ALTER TABLE lines_gone RENAME TO order_product_links");
    // The table has its name back before this press, and the retry reads into the same open
    // dialog.
    click(dialog->retryButton());
    EXPECT_TRUE(waitFor([&] { return std::holds_alternative<HistoryDetailLoaded>(dialog->cubit().state()); }));
    settle();
    EXPECT_NE(dialog->itemTable(), nullptr);
    EXPECT_EQ(dialog->failureText(), nullptr);
}

}  // namespace
}  // namespace pos
