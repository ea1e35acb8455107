/*
 * Renders two of the closing page's summary tables from ClosingProcessState values written by
 * hand, with neither page nor database. Each test fills the report and the counted total, calls
 * render() and reads the cells back as text, so the sums, signs, separators and colours are
 * checked apart from the loading.
 */
#include "presentation/pages/close/closing_summary_tables.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/styled_label.h"
#include "utils/theme/app_colors.h"

namespace pos {
namespace {

using ClosingSummaryTablesTest = test::DesignSystemTest;

// The reconciliation: ⑤ is ① + ② + ③ + ④ with the withdrawals as ④, and the
// missing amount is the count less ⑤, red when money is missing.
TEST_F(ClosingSummaryTablesTest, TheMissingAmountIsTheCountLessTheExpectedCash) {
    struct Case {
        const char* name;
        int64_t startingCash, cashRevenue, withdrawn, counted;
        QStringList amounts;
        QRgb colour;
    };
    // In "short", 5,000 + 7,000 = 12,000 is expected and 10,000 counted, so -2,000 shows in red. A
    // surplus takes the primary colour, an exact count black.
    const Case cases[] = {
        {"short", 5000, 7000, 0, 10000, {"5,000", "7,000", "0", "0", "12,000", "10,000", "-2,000"}, AppColors::red},
        {"excess", 5000, 7000, 0, 12500, {"5,000", "7,000", "0", "0", "12,000", "12,500", "500"}, AppColors::primary},
        {"even after a withdrawal",
         10000,
         3700,
         3000,
         10700,
         {"10,000", "3,700", "0", "-3,000", "10,700", "10,700", "0"},
         AppColors::black},
        {"nothing read yet", 0, 0, 0, 800, {"0", "0", "0", "0", "0", "800", "800"}, AppColors::primary},
    };
    // One table serves the cases in turn, so render() must replace the figures and the colour of
    // the case before.
    GeneralInformationTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosingProcessState state;
        state.purchaseReportResult.startingCash = c.startingCash;
        state.purchaseReportResult.cashAmount = c.cashRevenue;
        state.purchaseReportResult.withdrawalAmount = c.withdrawn;
        state.purchaseReportResult.withdrawalCount = c.withdrawn > 0 ? 1 : 0;
        state.totalValue = c.counted;
        table.render(state);
        EXPECT_EQ(table.amounts(), c.amounts);
        // The colour is read from StyledLabel's text style, hence the cast; another widget type
        // gives null and ends the test.
        auto* missing = qobject_cast<StyledLabel*>(table.missingAmount());
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->textStyle().color, AppColors::color(c.colour));
    }
}

TEST_F(ClosingSummaryTablesTest, TheWithdrawalRowCountsAndSumsTheDaysWithdrawals) {
    ClosingProcessState state;
    // Amount and number are separate inputs: the table shows both as given and derives neither.
    state.purchaseReportResult.withdrawalAmount = 4500;
    state.purchaseReportResult.withdrawalCount = 2;
    InputOuputMoneyTable table;
    table.render(state);
    EXPECT_EQ(table.rowTexts(0).mid(1), (QStringList{"0", "0"})) << "receipts are not taken yet";
    EXPECT_EQ(table.rowTexts(1), (QStringList{"出金", "2", "4,500"}));
}

}  // namespace
}  // namespace pos
