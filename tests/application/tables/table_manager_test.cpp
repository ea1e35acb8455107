// The table managers: paging state, the page count and the row-source jobs.
#include "application/tables/table_manager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/tables/growing_table_manager.h"
#include "application/tables/simple_table_manager.h"
#include "application/tables/table_fakes.h"
#include "domain/core/not_implemented_error.h"

namespace pos {
namespace {

using test::FakeItems;
using test::Item;
using ItemManager = TableManager<Item, BasicQuery>;

// Checks the managers on their own, without a data source: page counts, the jobs they make, edits
// to the held records and what listeners are told. A manager's fetch methods return a callable and
// leave the row source alone until it is called, which is why many calls here end in a second pair
// of brackets. The tests run those callables directly on their own thread, so results and logged
// calls can be compared at once.
const ColumnEntries kColumns = {{"id", ColumnConfig{"No", 40.0, {}}}, {"name", ColumnConfig{"Name", {}, {}}}};

TEST(TableManager, PageCountIsRecordsOverPageSizeRoundedUp) {
    struct Case {
        int64_t records;
        int pageSize;
        int64_t pages;
    };
    // The edges are an exact fit, where 20 records at 20 give one page, and one record more, where
    // 21 give two. Zero and negative counts both give no pages.
    for (const Case& c : {Case{0, 20, 0}, Case{1, 20, 1}, Case{20, 20, 1}, Case{21, 20, 2}, Case{41, 20, 3},
                          Case{25, 10, 3}, Case{-1, 10, 0}, Case{1'000'000, 20, 50'000}}) {
        EXPECT_EQ(TableManagerBase::pageCountFor(c.records, c.pageSize), c.pages)
            << c.records << " records at " << c.pageSize;
    }
}

TEST(TableManager, PublishesOnePageBeforeLoadingThenTheCountOfEachNumberOfRecords) {
    ItemManager manager(kColumns, std::make_shared<FakeItems>(), {true, 20});
    std::vector<int64_t> seen;
    auto subscription = manager.pageCount([&](const int64_t& pages) { seen.push_back(pages); });
    manager.setNumberOfRecord(0);
    manager.setNumberOfRecord(41);
    // The 1 is told on subscribing, before any count is set. A count of 0 replaces it with no
    // pages, and 41 records at 20 a page give 3.
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 0, 3}));
    EXPECT_EQ(manager.numberOfRecords(), 41);
}

TEST(TableManager, RefusesAPageSizeBelowOneAndAMissingRowSource) {
    EXPECT_THROW(ItemManager(kColumns, std::make_shared<FakeItems>(), {true, 0}), std::invalid_argument);
    // The options are left out here, so the missing row source is the sole reason to throw.
    EXPECT_THROW(ItemManager(kColumns, nullptr), std::invalid_argument);
    ItemManager defaults(kColumns, std::make_shared<FakeItems>());
    EXPECT_EQ(defaults.pageSize(), 10);
    EXPECT_FALSE(defaults.isPaging());
    EXPECT_FALSE(defaults.loading());
}

TEST(TableManager, JobsAskTheRowSourceForTheRightPageOrForEverything) {
    auto items = std::make_shared<FakeItems>(test::numberedItems(45));
    const BasicQuery query(std::string("item"));
    ItemManager paging(kColumns, items, {true, 20});
    ItemManager whole(kColumns, items);

    EXPECT_EQ(paging.getFirstPage(query)().size(), 20u);
    // Page 2 skips 40 of the 45 records, so five are left.
    EXPECT_EQ(paging.getPage(2, query)().size(), 5u);
    EXPECT_EQ(paging.countRecords(query)(), 45);
    // Without paging the first page is the whole list, fetched by one call for everything.
    EXPECT_EQ(whole.getFirstPage(query)().size(), 45u);
    EXPECT_EQ(items->calls,
              (std::vector<std::string>{"page 0 of 20 'item'", "page 2 of 20 'item'", "count 'item'", "all 'item'"}));
    // A later page keeps the manager's own pagination at page 0.
    EXPECT_EQ(paging.pagination(), (Pagination{0, 20}));
}

TEST(TableManager, AJobNeedsNoManagerWhenItRuns) {
    // The store worker may run a page after its screen closed.
    auto items = std::make_shared<FakeItems>(test::numberedItems(3));
    auto manager = std::make_unique<ItemManager>(kColumns, items, TableManagerOptions{true, 2});
    // Both jobs are made while the manager exists and run after it is gone. They must therefore
    // hold the row source and page size themselves and not reach back to the manager.
    auto job = manager->getPage(1, BasicQuery());
    auto count = manager->countRecords(BasicQuery());
    manager.reset();
    // With two to a page, page 1 starts at the third record and is one short.
    EXPECT_EQ(job(), (std::vector<Item>{Item{3, "item 3"}}));
    EXPECT_EQ(count(), 3);
}

TEST(TableManager, RecordsAreAddedRemovedAndReplacedById) {
    auto items = std::make_shared<FakeItems>();
    ItemManager manager(kColumns, items, {}, test::numberedItems(3));
    manager.add(Item{9, "late"});
    manager.removeAt(0);
    // Four records less one leave indexes 0 to 2, so 3 is the first index out of range.
    EXPECT_THROW(manager.removeAt(3), std::out_of_range);

    // The held record is replaced at once, found by its id; the returned job does the write to the
    // row source when it is run.
    auto store = manager.updateElement(Item{3, "renamed"});
    EXPECT_EQ(manager.data(), (std::vector<Item>{{2, "item 2"}, {3, "renamed"}, {9, "late"}}));
    EXPECT_TRUE(items->updated.empty()) << "the row source is written when the job runs, on the worker";
    store();
    EXPECT_EQ(items->updated, (std::vector<Item>{{3, "renamed"}}));

    // An unknown id throws when the job is asked for, so there is nothing to run and the held
    // records stay as they were.
    EXPECT_THROW((void)manager.updateElement(Item{42, "nobody"}), std::out_of_range);
    EXPECT_EQ(manager.data().size(), 3u);
}

TEST(TableManager, AGrowingManagerPagesButNeverCounts) {
    auto items = std::make_shared<FakeItems>(test::numberedItems(30));
    auto manager = test::growingOver(kColumns, items, 20);
    EXPECT_TRUE(manager->isPaging());
    // The count is a job like any other, but it answers 0 without asking the row source, as the
    // empty log below shows.
    EXPECT_EQ(manager->countRecords(BasicQuery())(), 0);
    EXPECT_TRUE(items->calls.empty());
    EXPECT_EQ(manager->getFirstPage(BasicQuery())().size(), 20u);
    const auto secondPage = manager->getPage(1, BasicQuery())();
    ASSERT_EQ(secondPage.size(), 10u);
    EXPECT_EQ(secondPage.front().id(), 21);
    EXPECT_EQ(manager->getPage(0, BasicQuery(std::string("item 2")))().size(), 11u) << "item 2 and 20 to 29";
    EXPECT_EQ(items->calls, (std::vector<std::string>{"page 0 of 20", "page 1 of 20", "page 0 of 20 'item 2'"}));
    // The function that fetches a page is required, and its absence is refused at construction
    // rather than at the first fetch.
    EXPECT_THROW((GrowingTableManager<Item>(kColumns, 20, nullptr)), std::invalid_argument);
}

TEST(TableManager, ASimpleManagerPublishesItsListAndHasNoRowSource) {
    SimpleTableManager<Item, BasicQuery> manager(kColumns, test::numberedItems(2));
    std::vector<size_t> first, second;
    auto a = manager.dataStream([&](const std::vector<Item>& rows) { first.push_back(rows.size()); });
    auto b = manager.dataStream([&](const std::vector<Item>& rows) { second.push_back(rows.size()); });
    manager.update(test::numberedItems(5));
    // Adding to a fixed list changes nothing and publishes nothing: both listeners end at 5 and
    // the data still has five records. Update is the way to change it.
    manager.add(Item{6, "ignored"});
    EXPECT_EQ(first, (std::vector<size_t>{2, 5}));
    EXPECT_EQ(second, (std::vector<size_t>{2, 5}));
    EXPECT_EQ(manager.data().size(), 5u);

    // These throw when the job is asked for, not when it is run, so the caller gets the error on
    // its own thread.
    EXPECT_THROW(manager.getFirstPage(BasicQuery()), NotImplementedError);
    EXPECT_THROW(manager.countRecords(BasicQuery()), NotImplementedError);
    EXPECT_THROW(manager.getPage(1, BasicQuery()), NotImplementedError);
}

TEST(TableManager, ADisposedManagerTellsItsListenersNothingMore) {
    SimpleTableManager<Item, BasicQuery> manager(kColumns, {});
    std::vector<bool> loading;
    std::vector<int64_t> pages;
    std::vector<size_t> lists;
    auto a = manager.isLoading([&](const bool& value) { loading.push_back(value); });
    auto b = manager.pageCount([&](const int64_t& value) { pages.push_back(value); });
    auto c = manager.dataStream([&](const std::vector<Item>& rows) { lists.push_back(rows.size()); });
    // Each listener has had its starting value by now. The three changes that follow are accepted
    // without throwing but reach nobody, so each list keeps its single entry.
    manager.dispose();
    manager.setLoading(true);
    manager.setNumberOfRecord(100);
    manager.update(test::numberedItems(1));
    EXPECT_EQ(loading, (std::vector<bool>{false}));
    EXPECT_EQ(pages, (std::vector<int64_t>{1}));
    EXPECT_EQ(lists, (std::vector<size_t>{0}));
    // Listening after disposal is allowed too, and returns a subscription that is already
    // inactive.
    EXPECT_FALSE(manager.isLoading([](const bool&) {}).active());
}

}  // namespace
}  // namespace pos
