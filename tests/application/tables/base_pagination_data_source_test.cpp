// The paged grid's source: loading the next page at the end of the grid.
#include "application/tables/base_pagination_data_source.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/tables/growing_table_manager.h"
#include "application/tables/table_fakes.h"
#include "generated/s.h"

namespace pos {
namespace {

using test::FakeItems;
using test::Item;

// Drives a data source over a growing table of 55 numbered items, 20 to a page, and checks what
// reaching the end of the grid fetches, shows and publishes. SetUp loads page 0 and then empties
// both logs, so a test starts with 20 rows and sees just the fetches and grid changes it causes
// itself. Answers reach the rows when the jobs are run, so a check made before that sees the load
// still under way.
class LoadMoreTest : public ::testing::Test {
protected:
    // The order of the members matters: the manager reads items, the source takes the manager and
    // jobs, and the listener writes to changes. Destruction runs backwards, so the subscription
    // goes before the vector it fills.
    std::shared_ptr<FakeItems> items = std::make_shared<FakeItems>(test::numberedItems(55));
    test::TableJobs jobs;
    std::shared_ptr<GrowingTableManager<Item>> manager = test::growingOver(
        ColumnEntries{{"id", ColumnConfig{"No", {}, {}}}, {"name", ColumnConfig{"Name", {}, {}}}}, items, 20);
    BasePaginationDataSource<Item, BasicQuery> source{BasicQuery(), manager, jobs.calls()};
    std::vector<GridChange> changes;
    Subscription subscription = source.listen([this](const GridChange& change) { changes.push_back(change); });

    void SetUp() override {
        S::load(Locale{"en", {}, {}});
        source.load();
        jobs.runAll();
        items->calls.clear();
        changes.clear();
    }

    // Reaches the end of the grid and lets the answer come back.
    bool loadMore() {
        const bool started = source.handleLoadMoreRows();
        jobs.runAll();
        return started;
    }
};

TEST_F(LoadMoreTest, TheGridGrowsByTheNextPageUntilAPageComesBackShort) {
    ASSERT_EQ(manager->currentPageCount(), 0) << "a page-pagination table shows no pager";
    EXPECT_TRUE(loadMore());
    EXPECT_EQ(source.rows().size(), 40u);
    EXPECT_TRUE(loadMore());
    EXPECT_EQ(source.rows().size(), 55u);
    // The last page came back short: the next ask is the page after the end.
    EXPECT_TRUE(loadMore());
    EXPECT_EQ(source.rows().size(), 55u);
    EXPECT_EQ(items->calls, (std::vector<std::string>{"page 1 of 20", "page 2 of 20", "page 3 of 20"}));
    // Page 3 is empty, yet it counts as a load that ended well: it publishes a third appended
    // change although no row was added.
    EXPECT_EQ(changes, (std::vector<GridChange>{GridChange::appended, GridChange::appended, GridChange::appended}));
    EXPECT_EQ(source.rows()[54].cell("id")->value, 55);
    EXPECT_EQ(manager->data().size(), 55u);
}

TEST_F(LoadMoreTest, ReachingTheEndTwiceInARowFetchesOnePage) {
    test::LaterLoadEnds ended(source);
    const auto& ends = ended.ends;
    ASSERT_TRUE(source.handleLoadMoreRows());
    EXPECT_TRUE(source.loadingMore());
    EXPECT_FALSE(source.handleLoadMoreRows());
    jobs.runAll();
    EXPECT_EQ(items->calls, (std::vector<std::string>{"page 1 of 20"}));
    EXPECT_EQ(ends, (std::vector<bool>{true}));
    EXPECT_FALSE(source.loadingMore());
    EXPECT_EQ(source.rows().size(), 40u);
}

TEST_F(LoadMoreTest, AFailureKeepsTheRowsAndTheGridCanTryAgain) {
    items->failing = {"page 1"};
    EXPECT_TRUE(loadMore());
    EXPECT_EQ(source.rows().size(), 20u);
    EXPECT_FALSE(source.loadingMore());
    EXPECT_TRUE(source.laterLoadFailed());
    EXPECT_TRUE(changes.empty());

    items->failing.clear();
    EXPECT_TRUE(loadMore());
    EXPECT_EQ(source.rows().size(), 40u);
    EXPECT_FALSE(source.laterLoadFailed());
}

TEST_F(LoadMoreTest, MoreRowsFollowThePageOnDisplay) {
    // After the pager moved to page 1, the next rows are those of page 2.
    ASSERT_TRUE(source.handlePageChange(0, 1));
    jobs.runAll();
    EXPECT_TRUE(loadMore());
    EXPECT_EQ(items->calls, (std::vector<std::string>{"page 1 of 20", "page 2 of 20"}));
    // The pager replaced the rows with 21 to 40, and page 2 then added 41 to 55 below them.
    EXPECT_EQ(source.rows().front().cell("id")->value, 21);
    EXPECT_EQ(source.rows().back().cell("id")->value, 55);
}

TEST_F(LoadMoreTest, NoMoreRowsWhileTheFirstPageLoadsOrAfterANewSearch) {
    source.setQuery(BasicQuery(std::string("item 1")));
    EXPECT_FALSE(source.handleLoadMoreRows()) << "the first page of the new search is on its way";
    jobs.runAll();
    // The term matches any part of a name: item 1 and items 10 to 19 make 11 rows, less than a
    // page.
    EXPECT_EQ(source.rows().size(), 11u);
    // A short first page does not stop the next ask: page 1 of the search is fetched, comes back
    // empty and leaves the 11 rows alone.
    EXPECT_TRUE(loadMore());
    EXPECT_EQ(items->calls.back(), "page 1 of 20 'item 1'");
    EXPECT_EQ(source.rows().size(), 11u);
}

}  // namespace
}  // namespace pos
