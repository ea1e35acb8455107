#include "presentation/pages/sale_report/selling_report_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/price_card.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/common_text_field.h"
#include "design_system_widgets/text_fields/drop_down_search_box.h"
#include "infrastructure/impl_repositories/employee_repository_impl.h"
#include "infrastructure/impl_repositories/report_repository_impl.h"
#include "presentation/shared_feature/table2/base_data_grid.h"
#include "presentation/shared_feature/table2/base_data_table.h"
#include "presentation/shared_feature/table2/data_pager.h"
#include "presentation/shared_feature/table2/default_data_grid_footer.h"
#include "presentation/shared_feature/table2/table_grid_model.h"
#include "support/manual_clock.h"
#include "support/one_store.h"
#include "support/patience.h"

namespace pos {
namespace {

// The demonstration report with a short delay, so the test waits little.
class QuickReports final : public ReportRepository {
public:
    std::vector<ReportDto> getPaginationData(const Pagination& page,
                                             const std::optional<SaleReportQuery>& query) override {
        pages.push_back(page.page);
        return rows.getPaginationData(page, query);
    }
    std::vector<ReportDto> getAllByQuery(const SaleReportQuery& query) override { return rows.getAllByQuery(query); }
    int64_t countRecords(const SaleReportQuery& query) override { return rows.countRecords(query); }
    void update(const ReportDto& row) override { rows.update(row); }
    int64_t getRevenue() override { return rows.getRevenue(); }
    std::chrono::milliseconds answerDelay() const override { return std::chrono::milliseconds(30); }

    std::vector<int> pages;

private:
    ReportRepositoryImpl rows;
};

class SellingReportPageTest : public test::DesignSystemTest {
protected:
    SellingReportPage* create() {
        page = new SellingReportPage(
            SaleReportSources{
                reports, std::make_shared<EmployeeRepositoryImpl>(), std::make_shared<StoreWorker>(),
                test::appBarOver(std::make_shared<test::OneStore>("渋谷店"), std::make_shared<ManualClock>())},
            stage.window());
        page->setGeometry(stage.window()->rect());
        return page;
    }
    SellingReportPage* open() {
        create();
        stage.show();
        return page;
    }
    BaseDataTable* table() const { return page->reportTable()->table(); }
    bool loaded() const { return table() && table()->source().status() == TableLoadStatus::ready; }

    std::shared_ptr<QuickReports> reports = std::make_shared<QuickReports>();
    test::Stage stage{QSize(1624, 1000)};
    QPointer<SellingReportPage> page;
};

TEST_F(SellingReportPageTest, ShowsTheFirstPageWithTenPagesAndTheCardsAfterTheirDelay) {
    // Checked before the window shows: showing runs the event loop, and on a
    // busy machine the answer's short delay can pass within it.
    create();
    for (PriceCard* card : page->priceCards()) EXPECT_EQ(card->amount(), 0) << "nothing before the answer";
    stage.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(); }, test::kPatienceMs));
    EXPECT_EQ(table()->grid()->gridModel()->rowCount(), 22);
    auto* footer = qobject_cast<DefaultDataGridFooter*>(table()->grid()->footer());
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->pager()->pageCount(), 10);
    // Cells go under the columns by position: the final capital price under "finalRevenue".
    EXPECT_EQ(table()->grid()->gridModel()->index(0, 13).data().toString(), QStringLiteral("123000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->priceCards().back()->amount() == 235000; }, test::kPatienceMs));
    for (PriceCard* card : page->priceCards()) EXPECT_EQ(card->amount(), 235000);
    QStringList labels;
    for (QLabel* label : page->findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("[ Total records 50 ]")) || labels.join('|').contains("50"));
    test::savePng(stage.window(), QStringLiteral("selling_report_page"));

    footer->forwardButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table()->source().currentPage() == 1; }, test::kPatienceMs));
    EXPECT_EQ(table()->grid()->gridModel()->rowCount(), 2) << "the second page holds two rows";
}

TEST_F(SellingReportPageTest, TypingChoosingAndSearchingLeaveTheTableAsItIs) {
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(); }, test::kPatienceMs));
    const int builds = page->reportTable()->builds();
    BaseDataTable* shown = table();
    QTest::keyClicks(page->searchBox()->field()->editor(), QStringLiteral("ab"));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->cubit().state().data()->kind, SaleReportState::Kind::noFiltered);
    QTest::mouseClick(page->searchBox()->button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->cubit().state().data()->kind, SaleReportState::Kind::filtered);
    EXPECT_EQ(page->cubit().state().data()->query->searchTerm, std::optional<std::string>("ab"));
    EXPECT_EQ(page->reportTable()->builds(), builds) << "a search right after a choice does not rebuild";
    EXPECT_EQ(table(), shown);

    page->employeeBox()->openPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->employeeBox()->popupList()->count() == 5; }, test::kPatienceMs));
    page->employeeBox()->pick(0);
    EXPECT_EQ(page->cubit().state().data()->kind, SaleReportState::Kind::noFiltered);
    EXPECT_TRUE(page->cubit().state().data()->query->employeeCode.has_value());
    EXPECT_EQ(page->reportTable()->builds(), builds);
}

}  // namespace
}  // namespace pos
