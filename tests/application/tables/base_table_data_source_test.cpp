// A table's data source: the first load, page changes, new searches and
// answers that come too late, against a row source the test steps through.
#include "application/tables/base_table_data_source.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/tables/simple_table_manager.h"
#include "application/tables/table_fakes.h"
#include "application/tables/table_manager.h"
#include "support/log_capture.h"

namespace pos {
namespace {

using test::FakeItems;
using test::Item;

const ColumnEntries kColumns = {{"id", ColumnConfig{"No", {}, {}}}, {"name", ColumnConfig{"Name", {}, {}}}};

// A manager that notes when the framework calls its two hooks.
class HookedManager final : public TableManager<Item, BasicQuery> {
public:
    using TableManager::TableManager;
    std::vector<std::string>* trace = nullptr;
    void onNotify() override {
        if (trace) trace->push_back("notified");
    }
    void onPagingReady() override {
        if (trace) trace->push_back("paging ready");
    }
};

class DataSourceTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeItems> items = std::make_shared<FakeItems>(test::numberedItems(45));
    std::shared_ptr<test::StepWorker> worker = std::make_shared<test::StepWorker>();
    std::shared_ptr<HookedManager> manager = makeManager(true);

    std::shared_ptr<HookedManager> makeManager(bool paging, std::vector<Item> held = {}) {
        return std::make_shared<HookedManager>(kColumns, items, TableManagerOptions{paging, 20}, std::move(held));
    }

    std::vector<int64_t> shownIds(const TableSource& source) const {
        std::vector<int64_t> ids;
        for (const auto& row : source.rows()) ids.push_back(row.cell("id")->value.get<int64_t>());
        return ids;
    }

    static std::vector<int64_t> idRange(int64_t first, int64_t last) {
        std::vector<int64_t> ids;
        for (int64_t id = first; id <= last; ++id) ids.push_back(id);
        return ids;
    }
};

TEST_F(DataSourceTest, APagedTableCountsFirstThenShowsPageZero) {
    std::vector<std::string> trace;
    manager->trace = &trace;
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), manager, worker);
    std::vector<int64_t> pages;
    auto subscription = manager->pageCount([&](const int64_t& count) { pages.push_back(count); });
    test::LogCapture log;

    source.load();
    EXPECT_EQ(source.status(), TableLoadStatus::loading);
    ASSERT_TRUE(worker->runNext());
    EXPECT_EQ(items->calls, (std::vector<std::string>{"count"}));
    EXPECT_EQ(trace, (std::vector<std::string>{"paging ready"})) << "the hook comes between count and page";
    worker->runAll();

    EXPECT_EQ(items->calls, (std::vector<std::string>{"count", "page 0 of 20"}));
    EXPECT_EQ(trace, (std::vector<std::string>{"paging ready", "notified"}));
    EXPECT_EQ(source.status(), TableLoadStatus::ready);
    EXPECT_EQ(shownIds(source), idRange(1, 20));
    EXPECT_EQ(source.rows()[0].cell("name")->value, "item 1");
    EXPECT_EQ(pages, (std::vector<int64_t>{1, 3}));
    EXPECT_NE(log.text().find("lastPageIndex 2"), std::string::npos);
}

TEST_F(DataSourceTest, ATableThatDoesNotPageTakesEverythingWithoutCounting) {
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(std::string("item 4")), makeManager(false), worker);
    source.load();
    worker->runAll();
    EXPECT_EQ(items->calls, (std::vector<std::string>{"all 'item 4'"}));
    EXPECT_EQ(shownIds(source), (std::vector<int64_t>{4, 40, 41, 42, 43, 44, 45}));
    EXPECT_EQ(source.tableManager().currentPageCount(), 0);
}

TEST_F(DataSourceTest, AnEmptyAnswerIsEmptyAndAFailureIsNot) {
    struct Case {
        const char* name;
        std::vector<std::string> failing;
        std::string term;
        TableLoadStatus status;
    };
    const Case cases[] = {
        {"nothing found", {}, "no such item", TableLoadStatus::empty},
        {"count fails", {"count"}, "", TableLoadStatus::failed},
        {"first page fails", {"page 0"}, "", TableLoadStatus::failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items->failing = c.failing;
        auto held = makeManager(true, {Item{7, "kept"}});
        BaseTableDataSource<Item, BasicQuery> source(BasicQuery(c.term), held, worker);
        test::LogCapture log;
        source.load();
        worker->runAll();
        EXPECT_EQ(source.status(), c.status);
        if (c.status == TableLoadStatus::failed) {
            // The rows held before stay, the failure is logged, and the table can load again.
            EXPECT_EQ(shownIds(source), (std::vector<int64_t>{7}));
            EXPECT_NE(log.text().find("Error connection lost"), std::string::npos);
            items->failing.clear();
            source.setQuery(BasicQuery());
            worker->runAll();
            EXPECT_EQ(source.status(), TableLoadStatus::ready);
        } else {
            EXPECT_TRUE(source.rows().empty());
        }
        EXPECT_FALSE(held->loading());
    }
}

TEST_F(DataSourceTest, AFixedListCannotBeLoadedFromARowSource) {
    auto fixed = std::make_shared<SimpleTableManager<Item, BasicQuery>>(kColumns, test::numberedItems(2));
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), fixed, worker);
    EXPECT_EQ(source.rows().size(), 2u) << "the rows of the records given are built at once";
    source.load();
    EXPECT_EQ(worker->pending(), 0u);
    EXPECT_EQ(source.status(), TableLoadStatus::failed);
    EXPECT_EQ(source.rows().size(), 2u);
}

TEST_F(DataSourceTest, APageChangeShowsThePageUnderTheLoadingFlag) {
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), manager, worker);
    source.load();
    worker->runAll();
    std::vector<bool> loading;
    auto subscription = manager->isLoading([&](const bool& value) { loading.push_back(value); });
    std::vector<bool> ends;
    auto done = [&](bool shown) { ends.push_back(shown); };

    EXPECT_FALSE(source.handlePageChange(0, 0, done)) << "the same page";
    EXPECT_EQ(worker->pending(), 0u);
    ASSERT_TRUE(source.handlePageChange(0, 2, done));
    EXPECT_FALSE(source.handlePageChange(2, 1, done)) << "one page at a time";
    EXPECT_EQ(loading, (std::vector<bool>{false, true}));
    worker->runAll();

    EXPECT_EQ(loading, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ends, (std::vector<bool>{true}));
    EXPECT_EQ(source.currentPage(), 2);
    EXPECT_EQ(shownIds(source), idRange(41, 45));
    EXPECT_EQ(items->calls, (std::vector<std::string>{"count", "page 0 of 20", "page 2 of 20"}));
}

TEST_F(DataSourceTest, AFailedPageChangeKeepsThePageAndRowsOnDisplay) {
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), manager, worker);
    source.load();
    worker->runAll();
    items->failing = {"page 1"};
    std::vector<bool> ends;
    ASSERT_TRUE(source.handlePageChange(0, 1, [&](bool shown) { ends.push_back(shown); }));
    worker->runAll();
    EXPECT_EQ(ends, (std::vector<bool>{false}));
    EXPECT_EQ(source.currentPage(), 0);
    EXPECT_EQ(shownIds(source), idRange(1, 20));
    EXPECT_FALSE(manager->loading());
    EXPECT_TRUE(source.laterLoadFailed());

    items->failing.clear();
    ASSERT_TRUE(source.handlePageChange(0, 1, nullptr)) << "the pager can try again";
    worker->runAll();
    EXPECT_EQ(source.currentPage(), 1);
    EXPECT_FALSE(source.laterLoadFailed());
}

TEST_F(DataSourceTest, ANewSearchDropsTheAnswersOfTheOldOneAndStartsAtPageZero) {
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), manager, worker);
    source.load();
    worker->runAll();
    ASSERT_TRUE(source.handlePageChange(0, 2, nullptr));
    worker->runAll();
    ASSERT_EQ(source.currentPage(), 2);

    // A page is on its way when the cashier types a new term.
    ASSERT_TRUE(source.handlePageChange(2, 1, nullptr));
    source.setQuery(BasicQuery(std::string("item 3")));
    EXPECT_EQ(source.currentPage(), 0);
    EXPECT_FALSE(manager->loading());
    worker->runAll();

    EXPECT_EQ(shownIds(source), (std::vector<int64_t>{3, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
    EXPECT_EQ(source.currentPage(), 0);
    EXPECT_EQ(manager->currentPageCount(), 1);
    EXPECT_EQ(source.status(), TableLoadStatus::ready);
    // The old page was still fetched, but never shown.
    EXPECT_EQ(items->calls.back(), "page 0 of 20 'item 3'");
}

TEST_F(DataSourceTest, ASearchChangedDuringTheCountLoadsOnlyTheNewSearch) {
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(std::string("item 1")), manager, worker);
    source.load();
    source.setQuery(BasicQuery(std::string("item 2")));
    worker->runAll();
    EXPECT_EQ(items->calls, (std::vector<std::string>{"count 'item 1'", "count 'item 2'", "page 0 of 20 'item 2'"}))
        << "no first page for the old term";
    EXPECT_EQ(shownIds(source).front(), 2);
}

TEST_F(DataSourceTest, AnAnswerForAClosedTableIsDropped) {
    auto source = std::make_unique<BaseTableDataSource<Item, BasicQuery>>(BasicQuery(), manager, worker);
    source->load();
    worker->runNext();  // the count is back; the first page is on its way
    source.reset();
    worker->runAll();
    EXPECT_EQ(items->calls, (std::vector<std::string>{"count", "page 0 of 20"}));
    EXPECT_TRUE(manager->data().empty()) << "the closed table's page reaches no manager";
}

}  // namespace
}  // namespace pos
