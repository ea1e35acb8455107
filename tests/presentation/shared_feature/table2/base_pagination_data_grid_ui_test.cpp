// The paged grid of the finders: more rows when the cashier scrolls to the end.
#include "presentation/shared_feature/table2/base_pagination_data_grid.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "application/tables/growing_table_manager.h"
#include "presentation/shared_feature/table2/base_pagination_data_table.h"
#include "presentation/shared_feature/table2/grid_header_row.h"
#include "presentation/shared_feature/table2/load_more_bar.h"
#include "presentation/shared_feature/table2/table_grid_model.h"
#include "table_ui_fixture.h"

namespace pos {
namespace {

class PaginationGridTest : public test::TableUiTest {
protected:
    // Members are initialised in the order they are declared: the grid needs the source, and the
    // table needs both. All of this happens before SetUp(), so it can use only what the base class
    // has built in its constructor.
    std::shared_ptr<Source> source = sourceOver(test::growingOver(columns, items, 20));
    test::Stage stage{QSize(600, 480)};
    // 40 is the height of a row and 48 that of the header.
    BasePaginationDataGrid* grid = new BasePaginationDataGrid(source, 40, 48);
    BasePaginationDataTable* table = new BasePaginationDataTable(source, grid);

    void SetUp() override {
        TableUiTest::SetUp();
        auto* layout = new QVBoxLayout(stage.window());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
        stage.show();
        // Loads page 0, so each test starts with the first rows in view and "page 0 of 20" already
        // in the list of calls.
        jobs.runAll();
    }

    // A turn of the mouse wheel downwards over the rows.
    void wheelDown() {
        QWidget* viewport = grid->tableView()->viewport();
        const QPointF at = viewport->rect().center();
        // An angle of -120 is one notch towards the user, which scrolls down. The event carries no
        // pixel distance.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }

    void scrollToEnd() {
        QScrollBar* bar = grid->tableView()->verticalScrollBar();
        // With nothing to scroll the maximum is 0 and the bar does not move, so a short list needs
        // wheelDown() instead.
        bar->setValue(bar->maximum());
    }
};

TEST_F(PaginationGridTest, ScrollingToTheEndLoadsTheNextPageUnderABar) {
    ASSERT_EQ(grid->gridModel()->rowCount(), 20);
    EXPECT_EQ(grid->tableView()->rowHeight(0), 40);
    EXPECT_EQ(grid->headerRow()->height(), 48);
    EXPECT_EQ(grid->tableView()->gridLines(), GridLines::horizontal);
    EXPECT_FALSE(grid->loadMoreBar()->isVisible());

    scrollToEnd();
    EXPECT_TRUE(grid->loadMoreBar()->isVisible());
    EXPECT_EQ(grid->loadMoreBar()->height(), LoadMoreBar::barHeight);
    test::savePng(stage.window(), QStringLiteral("paged_grid_loading_more"));
    jobs.runAll();
    EXPECT_FALSE(grid->loadMoreBar()->isVisible());
    EXPECT_EQ(grid->gridModel()->rowCount(), 40);
    // Two pages of 20 make 40 rows, so index 39 is the last row of the second page.
    EXPECT_EQ(grid->gridModel()->index(39, 1).data().toString(), QStringLiteral("カップ麺 醤油 40"));
    test::savePng(stage.window(), QStringLiteral("paged_grid_grown"));
}

TEST_F(PaginationGridTest, ReachingTheEndTwiceInARowAsksForOnePage) {
    scrollToEnd();
    wheelDown();  // past the end, while the page is on its way
    jobs.runAll();
    // Page 0 comes from SetUp(). Page 1 appears once, although both the scroll and the wheel
    // reached the end before it arrived.
    EXPECT_EQ(items->calls, (std::vector<std::string>{"page 0 of 20", "page 1 of 20"}));
    EXPECT_EQ(grid->gridModel()->rowCount(), 40);
}

TEST_F(PaginationGridTest, AListTooShortToScrollGrowsWhenTheCashierTriesTo) {
    items->items = test::shopItems(5);
    // Setting the query again makes the source read from page 0, now with five items in place of
    // those loaded in SetUp().
    source->setQuery(BasicQuery());
    jobs.runAll();
    QCoreApplication::processEvents();  // the view lays out its five rows
    ASSERT_EQ(grid->tableView()->verticalScrollBar()->maximum(), 0);
    items->calls.clear();
    wheelDown();
    jobs.runAll();
    // Page 0 brought five of twenty rows, yet the wheel still asks for page 1. That page adds
    // nothing, so the count stays at five.
    EXPECT_EQ(items->calls, (std::vector<std::string>{"page 1 of 20"}));
    EXPECT_EQ(grid->gridModel()->rowCount(), 5);
}

TEST_F(PaginationGridTest, AFailedLoadAtTheEndKeepsTheRowsAndSaysSo) {
    // Page 0 is already loaded by now, so this failure hits the growth and not the first view.
    items->failing = {"page 1"};
    scrollToEnd();
    jobs.runAll();
    EXPECT_EQ(grid->gridModel()->rowCount(), 20);
    EXPECT_FALSE(grid->loadMoreBar()->isVisible());
    const auto labels = grid->findChildren<QLabel*>();
    // A label may exist while hidden, so the text counts only if the cashier can see it.
    const bool saysSo = std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->isVisible() && label->text() == QStringLiteral("エラーが発生しました");
    });
    EXPECT_TRUE(saysSo);
    test::savePng(stage.window(), QStringLiteral("paged_grid_load_failed"));
}

}  // namespace
}  // namespace pos
