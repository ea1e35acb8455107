// Cells a screen builds itself, the default cell, and a closed table's late page.
#include <algorithm>
#include <future>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QTest>
#include <QVBoxLayout>

#include "application/tables/simple_table_manager.h"
#include "platform/store_worker.h"
#include "presentation/shared_feature/table2/base_data_grid.h"
#include "presentation/shared_feature/table2/base_data_table.h"
#include "presentation/shared_feature/table2/default_row_cell.h"
#include "presentation/shared_feature/table2/row_cell_builder.h"
#include "presentation/shared_feature/table2/simple_data_table.h"
#include "presentation/shared_feature/table2/table_grid_model.h"
#include "table_ui_fixture.h"
#include "utils/qt_background_calls.h"

namespace pos {
namespace {

// The "select" key has an empty text, as the check box supplies what the cell shows; the other
// keys match the column names of the test's table.
struct SelectableItem : test::Item {
    Json getRows() const { return Json{{"select", ""}, {"id", idRM}, {"name", name}}; }
};

// The test's manager is made without paging options and gets its four rows from getAllByQuery, so
// the paged read can stay empty. The count has to agree with the length of that list.
struct SelectableRows final : TableHandlerMixin<SelectableItem, BasicQuery> {
    std::vector<SelectableItem> getPaginationData(const Pagination&, const std::optional<BasicQuery>&) override {
        return {};
    }
    std::vector<SelectableItem> getAllByQuery(const BasicQuery&) override {
        std::vector<SelectableItem> rows;
        for (const auto& item : test::shopItems(4)) rows.push_back(SelectableItem{item});
        return rows;
    }
    int64_t countRecords(const BasicQuery&) override { return 4; }
    void update(const SelectableItem&) override {}
};

// A source that puts a check box, ticked on even ids, in every "select" cell.
class TickingSource final : public CellBuildingDataSource<BaseTableDataSource<SelectableItem, BasicQuery>> {
public:
    using CellBuildingDataSource::CellBuildingDataSource;
    std::vector<std::tuple<int, int, int64_t>> built;  // row, row count, record id

    // A null return leaves the cell to the grid's default drawing. Calls for other columns return
    // before the record is made, so built holds the "select" cells alone. The box has no parent
    // when it is returned; the test finds it again as the view's index widget.
    QWidget* buildRowCell(const CellContentBuilderObject<SelectableItem>& content) override {
        if (content.cell.columnName != "select") return nullptr;
        built.emplace_back(content.rowIndex, content.rowCount, content.row.id());
        auto* box = new QCheckBox;
        box->setChecked(content.row.id() % 2 == 0);
        return box;
    }
};

class TableCellsTest : public test::TableUiTest {
protected:
    // Returns the table with its own type, so that a caller can build and show it in one
    // expression. The layout hands ownership to the stage's window, and the pointer is good only
    // as long as the stage.
    template <typename Table>
    Table* showTable(test::Stage& stage, Table* table) {
        auto* layout = new QVBoxLayout(stage.window());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
        stage.show();
        return table;
    }
};

TEST_F(TableCellsTest, AFixedListShowsAtOnceAndLoadsNothing) {
    auto manager = std::make_shared<SimpleTableManager<test::Item, BasicQuery>>(columns, test::shopItems(3));
    // The source gets no background calls here, since a fixed list has nothing to fetch.
    auto source = std::make_shared<BaseTableDataSource<test::Item, BasicQuery>>(BasicQuery(), manager);
    test::Stage stage(QSize(500, 260));
    auto* table = showTable(stage, new SimpleDataTable(source));
    // The grid itself is what is shown, not a message in its place.
    ASSERT_EQ(table->shown(), table->grid());
    // Row 1 is item 2, which takes the second of the five names followed by its id.
    EXPECT_EQ(table->grid()->tableView()->model()->index(1, 1).data().toString(), QStringLiteral("おにぎり 鮭 2"));
    EXPECT_EQ(source->status(), TableLoadStatus::idle) << "nothing was asked of a row source";
    EXPECT_EQ(table->grid()->footer(), nullptr);

    // The manager's list is replaced first and the source notified after it, so that the grid
    // reads five rows and not the old three.
    manager->update(test::shopItems(5));
    source->notify();
    EXPECT_EQ(table->grid()->gridModel()->rowCount(), 5);
    test::savePng(stage.window(), QStringLiteral("simple_table"));
}

TEST_F(TableCellsTest, CellViewsAreBuiltPerRowWithTheRowsRecord) {
    auto manager = std::make_shared<TableManager<SelectableItem, BasicQuery>>(
        ColumnEntries{{"select", ColumnConfig{"", 60.0, {}}},
                      {"id", ColumnConfig{"No", 80.0, {}}},
                      {"name", ColumnConfig{"商品名", {}, {}}}},
        std::make_shared<SelectableRows>());
    auto source = std::make_shared<TickingSource>(BasicQuery(), manager, jobs.calls());
    test::Stage stage(QSize(500, 300));
    auto* table = showTable(stage, new BaseDataTable(source));
    // The load asked for by showing the table waits in jobs until it is run here, so the built
    // cells can only be checked afterwards.
    jobs.runAll();
    // The exact list also proves that each cell was built once: a second build would add entries.
    // The row count is 4 from the first row on, so the rows were all known before any cell was
    // built.
    EXPECT_EQ(source->built, (std::vector<std::tuple<int, int, int64_t>>{{0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 4}}));
    GridTableView* view = table->grid()->tableView();
    auto* second = qobject_cast<QCheckBox*>(view->indexWidget(view->model()->index(1, 0)));
    ASSERT_TRUE(second);
    // Row 1 holds id 2, an even number, so its box is ticked.
    EXPECT_TRUE(second->isChecked());
    EXPECT_EQ(view->indexWidget(view->model()->index(1, 1)), nullptr) << "the number keeps the default cell";
    test::savePng(stage.window(), QStringLiteral("table_built_cells"));
}

TEST_F(TableCellsTest, TheDefaultCellCentresTheTextInTheGridsCellStyle) {
    test::Stage stage(QSize(400, 200));
    auto* table = showTable(stage, new BaseDataTable(sourceOver(pagingManager())));
    jobs.runAll();
    // The default cell is the view's item delegate and paints the text, so there is no widget to
    // ask for its position and the test measures pixels instead.
    auto* cell = qobject_cast<DefaultRowCell*>(table->grid()->tableView()->itemDelegate());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textStyle(), AppTheme::current().dataGridExtension.pagerItemTextStyle);
    // The first row's number "1" sits in the middle of its 80-pixel cell.
    GridTableView* view = table->grid()->tableView();
    // visualRect answers in viewport coordinates, which is why the viewport is grabbed and not the
    // view.
    const QRect area = view->visualRect(view->model()->index(0, 0));
    const QImage picture = view->viewport()->grab(area).toImage();
    // These start values are crossed on purpose: if no dark pixel is found, right stays below left
    // and the assertion after the loops stops the test.
    int left = picture.width(), right = -1;
    // The last column and the last two rows of pixels are left out, so a dark line along those
    // edges cannot count as text.
    for (int x = 0; x < picture.width() - 1; ++x) {
        for (int y = 0; y < picture.height() - 2; ++y) {
            if (qGray(picture.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, left) << "the text is drawn";
    // The middle of the text is compared with the middle of the cell: dark pixels from 37 to 42
    // give 39.5 against 40, well within the 4 pixels allowed.
    EXPECT_NEAR((left + right) / 2.0, area.width() / 2.0, 4.0);
}

TEST_F(TableCellsTest, APageForATableClosedMeanwhileReachesNothing) {
    auto manager = pagingManager();
    auto storeWorker = std::make_shared<StoreWorker>();
    auto stage = std::make_unique<test::Stage>(QSize(400, 300));
    auto* layout = new QVBoxLayout(stage->window());
    // The answers are tied to this widget, which belongs to the stage and is destroyed with it,
    // while the source, manager and worker live on.
    auto* holder = new QWidget;
    layout->addWidget(holder);
    auto source = std::make_shared<Source>(BasicQuery(), manager, qtCallsOn(storeWorker, holder));
    layout->addWidget(new BaseDataTable(source));
    stage->show();  // the count goes to the store worker
    stage.reset();  // the screen closes
    // Every job runs and hands its answer back (a stopping worker would drop it unrun).
    std::promise<void> ran;
    // This job is posted behind the count and relies on the worker taking jobs in order: once it
    // has run, the count has run too.
    storeWorker->post([&ran] { ran.set_value(); });
    ran.get_future().wait();
    storeWorker.reset();
    // An answer still queued for the UI thread gets its chance to arrive here; without this the
    // checks would pass merely because nothing had been delivered.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(manager->data().empty());
    // The load did begin, and its answer never reached the source, or the status would have moved
    // on.
    EXPECT_EQ(source->status(), TableLoadStatus::loading);
}

TEST_F(TableCellsTest, ATableOnTheStoreWorkerLoadsWithoutHoldingTheUiThread) {
    auto manager = pagingManager();
    auto storeWorker = std::make_shared<StoreWorker>();
    test::Stage stage(QSize(400, 300));
    auto* layout = new QVBoxLayout(stage.window());
    auto source = std::make_shared<Source>(BasicQuery(), manager, qtCallsOn(storeWorker, stage.window()));
    auto* table = new BaseDataTable(source);
    layout->addWidget(table);
    stage.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->status() == TableLoadStatus::ready; }, 10000));
    // The first page is full, as the fixture has 45 items and the page size is 10.
    EXPECT_EQ(table->grid()->gridModel()->rowCount(), 10);
    // The count comes before the page, and each is asked for once.
    EXPECT_EQ(items->calls, (std::vector<std::string>{"count", "page 0 of 10"}));
}

}  // namespace
}  // namespace pos
