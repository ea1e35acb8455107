// A table as the cashier sees it: its grid, its messages and its pager,
// driven against a row source whose answers the test releases.
#include "presentation/shared_feature/table2/base_data_table.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QVBoxLayout>

#include "application/tables/growing_table_manager.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "presentation/shared_feature/table2/base_data_grid.h"
#include "presentation/shared_feature/table2/data_pager.h"
#include "presentation/shared_feature/table2/default_data_grid_footer.h"
#include "presentation/shared_feature/table2/grid_header_row.h"
#include "presentation/shared_feature/table2/table_grid_model.h"
#include "table_ui_fixture.h"

namespace pos {
namespace {

// Adds one step to the shared table fixture: putting a table on a stage. Loads queue in jobs until
// runAll(), so a test can look at the table between asking for rows and getting them.
class DataTableTest : public test::TableUiTest {
protected:
    // A table over `source` on a stage of its own, shown.
    BaseDataTable* showTable(test::Stage& stage, std::shared_ptr<TableSource> source) {
        // A widget holds one layout at a time, so each stage takes a single table.
        auto* layout = new QVBoxLayout(stage.window());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* table = new BaseDataTable(std::move(source));
        layout->addWidget(table);
        stage.show();
        return table;
    }
};

TEST_F(DataTableTest, ShowsTheGridTheEmptyTextOrTheErrorText) {
    struct Case {
        const char* name;
        std::string term;
        // Names the source calls that must fail: the count, or the read of one page.
        std::vector<std::string> failing;
        QString message;  // empty: the grid shows
    };
    const Case cases[] = {
        {"rows", "", {}, QString()},
        {"nothing found", "存在しない", {}, QStringLiteral("データなし")},
        // The row source fails as the database does: err_com_007.
        {"count fails", "", {"count"}, QStringLiteral("サーバーの未定義エラー")},
        {"page fails", "", {"page 0"}, QStringLiteral("サーバーの未定義エラー")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the table exists, so that its first load already meets the failure.
        items->failing = c.failing;
        test::Stage stage(QSize(600, 400));
        BaseDataTable* table = showTable(stage, sourceOver(pagingManager(), BasicQuery(c.term)));
        // qobject_cast gives null for any other widget and for no widget at all, so either may
        // stand there while loading.
        EXPECT_FALSE(qobject_cast<BaseDataGrid*>(table->shown())) << "nothing shows before the first rows";
        jobs.runAll();
        EXPECT_EQ(test::messageOf(table->shown()), c.message);
        if (c.message.isEmpty()) {
            // Fatal, because the row count below is read through the grid.
            ASSERT_EQ(table->shown(), table->grid());
            EXPECT_EQ(table->grid()->gridModel()->rowCount(), 10);
        }
        if (c.term.empty() && c.failing.empty()) test::savePng(stage.window(), QStringLiteral("table_rows"));
        if (!c.term.empty()) test::savePng(stage.window(), QStringLiteral("table_empty"));
        if (c.failing == std::vector<std::string>{"count"})
            test::savePng(stage.window(), QStringLiteral("table_error"));
    }
}

TEST_F(DataTableTest, ANewSearchKeepsTheOldRowsInViewUntilItsOwnCome) {
    test::Stage stage(QSize(600, 400));
    auto source = sourceOver(pagingManager());
    BaseDataTable* table = showTable(stage, source);
    jobs.runAll();
    // Moves from page 0 to page 3, both counted from 0. True means that the source took the
    // request; the rows arrive with the next runAll().
    ASSERT_TRUE(source->handlePageChange(0, 3));
    jobs.runAll();
    DataPager* pager = table->grid()->footer()->findChild<DataPager*>();
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->selectedPage(), 3);

    source->setQuery(BasicQuery(std::string("緑茶")));
    // Checked before the jobs run: the query has changed and the pager is already back at its
    // start, yet the grid has not given way to an empty or loading view.
    EXPECT_EQ(table->shown(), table->grid());
    EXPECT_EQ(pager->selectedPage(), 0) << "a new search starts again at page 0";
    jobs.runAll();
    // Nine matches at ten rows a page fit on one page.
    EXPECT_EQ(table->grid()->gridModel()->rowCount(), 9);
    EXPECT_EQ(pager->pageCount(), 1);
}

TEST_F(DataTableTest, CellsMeetTheirColumnsByKeyWhateverTheRecordsOrder) {
    // A record that lists its name before its number, has a cell no column shows and lacks one a column asks for.
    struct Reordered {
        int64_t idRM;
        int64_t id() const { return idRM; }
        // The price is absent while the note is present but null. These are separate cases, and
        // the checks below look at both.
        Json getRows() const {
            return Json{{"name", "飴 " + std::to_string(idRM)}, {"hidden", "x"}, {"id", idRM}, {"note", nullptr}};
        }
    };
    struct Rows final : TableHandlerMixin<Reordered, BasicQuery> {
        // A plain TableManager does not page, so the rows expected below must come from
        // getAllByQuery() and not from this empty answer.
        std::vector<Reordered> getPaginationData(const Pagination&, const std::optional<BasicQuery>&) override {
            return {};
        }
        std::vector<Reordered> getAllByQuery(const BasicQuery&) override { return {{7}, {8}}; }
        // Has to agree with the two rows that getAllByQuery() returns.
        int64_t countRecords(const BasicQuery&) override { return 2; }
        void update(const Reordered&) override {}
    };
    // The columns run id, name, price, note, while the record runs name, hidden, id, note.
    // Matching by position would put the name under "No".
    auto manager =
        std::make_shared<TableManager<Reordered, BasicQuery>>(ColumnEntries{{"id", ColumnConfig{"No", {}, {}}},
                                                                            {"name", ColumnConfig{"商品名", {}, {}}},
                                                                            {"price", ColumnConfig{"単価", {}, {}}},
                                                                            {"note", ColumnConfig{"備考", {}, {}}}},
                                                              std::make_shared<Rows>());
    auto source = std::make_shared<BaseTableDataSource<Reordered, BasicQuery>>(BasicQuery(), manager, jobs.calls());
    test::Stage stage(QSize(600, 300));
    BaseDataTable* table = showTable(stage, source);
    jobs.runAll();
    TableGridModel* model = table->grid()->gridModel();
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("商品名"));
    // Row 1 is the second record, id 8. The id is the record's third entry but belongs in column
    // 0.
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("8"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("飴 8"));
    EXPECT_FALSE(model->index(1, 2).data().isValid()) << "no cell for the price";
    EXPECT_EQ(model->index(1, 3).data().toString(), QString()) << "a null value shows nothing";
    EXPECT_EQ(table->grid()->footer(), nullptr) << "a table that does not page has no footer, not even its space";
}

TEST_F(DataTableTest, APagerOfTwelvePagesShowsFourNumbersAndFollowsTheSourcesPage) {
    // 115 rows at ten a page make twelve pages, the last one with five rows.
    items->items = test::shopItems(115);
    test::Stage stage(QSize(800, 700));
    auto source = sourceOver(pagingManager());
    BaseDataTable* table = showTable(stage, source);
    jobs.runAll();
    auto* footer = qobject_cast<DefaultDataGridFooter*>(table->grid()->footer());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->height(), BaseDataGrid::footerHeight);
    DataPager* pager = footer->pager();
    // Reads the labels afresh on each call, because the numbers change as the page moves.
    auto labels = [&] {
        QStringList out;
        for (QAbstractButton* item : pager->items()) out << item->text();
        return out;
    };
    EXPECT_EQ(pager->pageCount(), 12);
    EXPECT_EQ(labels(), (QStringList{"...", "1", "2", "3", "4", "..."}));
    test::savePng(stage.window(), QStringLiteral("table_pager_first_page"));

    // Index 0 is the leading "...", so index 3 is the button marked "3". Buttons count from 1 and
    // the source from 0, so this asks for page 2, whose first row is 2 * 10 + 1 = 21.
    QTest::mouseClick(pager->items()[3], Qt::LeftButton);  // "3"
    EXPECT_TRUE(table->grid()->loadingLayer()->isVisible()) << "the layer covers the grid while the page loads";
    EXPECT_FALSE(footer->pager()->isEnabled()) << "one page change at a time";
    test::savePng(stage.window(), QStringLiteral("table_page_loading"));
    jobs.runAll();
    EXPECT_FALSE(table->grid()->loadingLayer()->isVisible());
    EXPECT_EQ(source->currentPage(), 2);
    EXPECT_EQ(table->grid()->gridModel()->index(0, 0).data().toString(), QStringLiteral("21"));

    // The jobs run after each press so that one page has landed before the next is asked for.
    // Three presses lead from page 2 to page 5, which the pager shows as "6".
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(footer->forwardButton(), Qt::LeftButton);
        jobs.runAll();
    }
    EXPECT_EQ(source->currentPage(), 5);
    EXPECT_EQ(labels(), (QStringList{"...", "3", "4", "5", "6", "..."})) << "the numbers follow the page";
    QTest::mouseClick(footer->backButton(), Qt::LeftButton);
    jobs.runAll();
    EXPECT_EQ(source->currentPage(), 4);
    test::savePng(stage.window(), QStringLiteral("table_pager_page_5"));
    // The count stands once at the front, so changing the page does not count again. Page 4 is
    // there twice: going back reads it anew and keeps no copy.
    EXPECT_EQ(items->calls, (std::vector<std::string>{"count", "page 0 of 10", "page 2 of 10", "page 3 of 10",
                                                      "page 4 of 10", "page 5 of 10", "page 4 of 10"}));
}

TEST_F(DataTableTest, APagerAtItsEndsOffersNoFurtherPage) {
    // 25 rows make three pages of 10, 10 and 5, so the last page is one click away and shows five
    // rows.
    items->items = test::shopItems(25);
    test::Stage stage(QSize(600, 500));
    auto source = sourceOver(pagingManager());
    BaseDataTable* table = showTable(stage, source);
    jobs.runAll();
    auto* footer = qobject_cast<DefaultDataGridFooter*>(table->grid()->footer());
    ASSERT_TRUE(footer);
    EXPECT_FALSE(footer->backButton()->isEnabled());
    // The first and last items are the "..." buttons. They follow the same rule as the arrows: no
    // step back from the first page and none forward from the last.
    EXPECT_FALSE(footer->pager()->items().front()->isEnabled());
    QTest::mouseClick(footer->pager()->items()[3], Qt::LeftButton);  // "3", the last page
    jobs.runAll();
    EXPECT_FALSE(footer->forwardButton()->isEnabled());
    EXPECT_FALSE(footer->pager()->items().back()->isEnabled());
    EXPECT_EQ(table->grid()->gridModel()->rowCount(), 5);
}

// Without a count there is no number of pages, so the pager has nothing to offer. The footer still
// exists, unlike in the table above that does not page, where it is null.
TEST_F(DataTableTest, AManagerThatNeverCountsShowsItsFirstPageWithoutPagerControls) {
    auto manager = test::growingOver(columns, items, 10);
    test::Stage stage(QSize(600, 400));
    BaseDataTable* table = showTable(stage, sourceOver(manager));
    jobs.runAll();
    ASSERT_EQ(table->shown(), table->grid());
    EXPECT_EQ(table->grid()->gridModel()->rowCount(), 10);
    auto* footer = qobject_cast<DefaultDataGridFooter*>(table->grid()->footer());
    ASSERT_TRUE(footer) << "a paging manager keeps the footer's box";
    EXPECT_FALSE(footer->showsControls());
}

TEST_F(DataTableTest, TapsReportTheRowAndColumnOrTheHeader) {
    // Declared before the stage, so the list outlives the widgets whose callback refers to it. An
    // empty row stands for a tap on the header.
    std::vector<std::pair<std::optional<int>, std::string>> taps;
    DataGridOptions options;
    options.onCellTap = [&](const CellTapDetails& tap) { taps.emplace_back(tap.row, tap.column); };
    auto source = sourceOver(pagingManager());
    test::Stage stage(QSize(600, 500));
    auto* layout = new QVBoxLayout(stage.window());
    // The grid is built here with its options and must read the same source as the table around
    // it.
    auto* table = new BaseDataTable(source, new BaseDataGrid(source, options));
    layout->addWidget(table);
    stage.show();
    jobs.runAll();
    GridTableView* view = table->grid()->tableView();
    // An item view gets its mouse events on the viewport, and visualRect() uses the viewport's
    // coordinates, so the centre of row 2, column 1 can be passed on unchanged.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(2, 1)).center());
    GridHeaderRow* header = table->grid()->headerRow();
    // 20 pixels from the left edge falls in the first column, "id".
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(20, header->height() / 2));
    // Fatal, because both entries are read by index next.
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0], (std::pair<std::optional<int>, std::string>{2, "name"}));
    EXPECT_EQ(taps[1], (std::pair<std::optional<int>, std::string>{std::nullopt, "id"}));
}

}  // namespace
}  // namespace pos
