// A table's data source: the first load, page changes, refreshes, new
// searches and answers that come too late, its jobs on a worker whose answers
// the test runs.
#include "application/tables/base_table_data_source.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/tables/simple_table_manager.h"
#include "application/tables/table_fakes.h"
#include "application/tables/table_manager.h"
#include "generated/s.h"

namespace pos {
namespace {

using test::FakeItems;
using test::Item;

// Checks how a data source moves between loading, ready, empty and failed as its manager's jobs
// are answered or refused. A load on a paged table sends a count to the worker and, once that is
// answered, page 0; each answer waits until the test runs the loop. Tests therefore act between
// sending and answering to create overlaps, then compare the calls logged by the row source with
// the rows, page and state on display. The row source's lists are shared with the worker, so they
// are changed while no job is on its way.
const ColumnEntries kColumns = {{"id", ColumnConfig{"No", {}, {}}}, {"name", ColumnConfig{"Name", {}, {}}}};

// A manager that notes when the framework calls its two hooks, and how many
// calls its row source had answered by then.
class HookedManager final : public TableManager<Item, BasicQuery> {
public:
    using TableManager::TableManager;
    // Null turns the notes off, so a test that does not look at the hooks need not set a trace. A
    // trace that is set must outlive the hooks that write to it.
    std::vector<std::string>* trace = nullptr;
    const FakeItems* items = nullptr;
    void onNotify() override { note("notified"); }
    void onPagingReady() override { note("paging ready"); }

private:
    // A hook runs on the UI thread between two jobs: no job is on its way.
    void note(const std::string& hook) {
        // The number tells the order of hook and fetch: "paging ready after 1" means that the
        // count had been asked but the first page had not.
        if (trace) trace->push_back(hook + " after " + std::to_string(items->calls.size()));
    }
};

class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override { S::load(Locale{"en", {}, {}}); }

    // With pages of 20, 45 items make three pages: 1 to 20, 21 to 40 and a short last one of 41 to
    // 45.
    std::shared_ptr<FakeItems> items = std::make_shared<FakeItems>(test::numberedItems(45));
    test::TableJobs jobs;
    // Built by makeManager, which reads items, so items has to be declared above it.
    std::shared_ptr<HookedManager> manager = makeManager(true);

    // Builds a manager over the shared row source, so managers made by one test log to the same
    // list of calls. The records in held are what the table shows before its first load, which
    // lets a test see whether a failure leaves them in place.
    std::shared_ptr<HookedManager> makeManager(bool paging, std::vector<Item> held = {}) {
        auto made = std::make_shared<HookedManager>(kColumns, items, TableManagerOptions{paging, 20}, std::move(held));
        made->items = items.get();
        return made;
    }

    std::vector<int64_t> shownIds(const TableSource& source) const {
        std::vector<int64_t> ids;
        for (const auto& row : source.rows()) ids.push_back(row.cell("id")->value.get<int64_t>());
        return ids;
    }

    // Both ends are included: 41 to 45 gives five ids, and a first above last gives an empty list.
    static std::vector<int64_t> idRange(int64_t first, int64_t last) {
        std::vector<int64_t> ids;
        for (int64_t id = first; id <= last; ++id) ids.push_back(id);
        return ids;
    }
};

TEST_F(DataSourceTest, APagedTableCountsFirstThenShowsPageZero) {
    std::vector<std::string> trace;
    manager->trace = &trace;
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), manager, jobs.calls());
    std::vector<int64_t> pages;
    // A new listener is told the current count at once, which is 1 before any count is known. The
    // 45 records then give 3, so the list ends as 1, 3.
    auto subscription = manager->pageCount([&](const int64_t& count) { pages.push_back(count); });

    source.load();
    EXPECT_EQ(source.status(), TableLoadStatus::loading);
    EXPECT_TRUE(source.rows().empty()) << "the answers come back through the loop";
    jobs.runAll();

    EXPECT_EQ(items->calls, (std::vector<std::string>{"count", "page 0 of 20"}));
    EXPECT_EQ(trace, (std::vector<std::string>{"paging ready after 1", "notified after 2"}))
        << "the hook comes between count and page";
    EXPECT_EQ(source.status(), TableLoadStatus::ready);
    EXPECT_EQ(shownIds(source), idRange(1, 20));
    EXPECT_EQ(source.rows()[0].cell("name")->value, "item 1");
    EXPECT_EQ(pages, (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(source.state().total, 45);
}

TEST_F(DataSourceTest, ATableThatDoesNotPageTakesEverythingWithoutCounting) {
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(std::string("item 4")), makeManager(false), jobs.calls());
    source.load();
    jobs.runAll();
    EXPECT_EQ(items->calls, (std::vector<std::string>{"all 'item 4'"}));
    // The term is matched anywhere in the name, so item 4 and items 40 to 45 are found, in the
    // order of the list.
    EXPECT_EQ(shownIds(source), (std::vector<int64_t>{4, 40, 41, 42, 43, 44, 45}));
    // Zero pages is how a table that does not page reports itself, even with seven rows on
    // display.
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
        // The held record has an id that shows whether the rows were replaced: a failure must
        // leave 7 in place, while an empty answer must remove it.
        auto held = makeManager(true, {Item{7, "kept"}});
        BaseTableDataSource<Item, BasicQuery> source(BasicQuery(c.term), held, jobs.calls());
        // The serial is read before the load because a failure raises it by one. Comparing with
        // before + 1 shows that the failure was reported exactly once.
        const uint64_t before = source.state().outcome.serial;
        source.load();
        jobs.runAll();
        EXPECT_EQ(source.status(), c.status);
        if (c.status == TableLoadStatus::failed) {
            // The rows held before stay, the failure is told as a database's, and the table can load again.
            EXPECT_EQ(shownIds(source), (std::vector<int64_t>{7}));
            EXPECT_EQ(source.state().outcome, (Outcome{before + 1, S::current().err_com_007()}));
            items->failing.clear();
            // A new query starts a load by itself, so no call to load is needed to recover from
            // the failure.
            source.setQuery(BasicQuery());
            jobs.runAll();
            EXPECT_EQ(source.status(), TableLoadStatus::ready);
            EXPECT_FALSE(source.state().outcome.failed());
        } else {
            EXPECT_TRUE(source.rows().empty());
        }
        EXPECT_FALSE(held->loading());
    }
}

// Covers both ways to construct the source, with background calls and without. The manager cannot
// make a job for a row source, so load fails on the calling thread and the two given rows stay.
TEST_F(DataSourceTest, AFixedListCannotBeLoadedFromARowSource) {
    for (const bool withCalls : {true, false}) {
        SCOPED_TRACE(withCalls ? "given calls" : "a fixed list's own source");
        auto fixed = std::make_shared<SimpleTableManager<Item, BasicQuery>>(kColumns, test::numberedItems(2));
        auto source = withCalls
                          ? std::make_unique<BaseTableDataSource<Item, BasicQuery>>(
                                BasicQuery(), std::shared_ptr<BaseTableManager<Item, BasicQuery>>(fixed), jobs.calls())
                          : std::make_unique<BaseTableDataSource<Item, BasicQuery>>(BasicQuery(), fixed);
        EXPECT_EQ(source->rows().size(), 2u) << "the rows of the records given are built at once";
        source->load();
        // Read before the jobs are run on purpose: a failure that came back through the loop would
        // not show here yet.
        EXPECT_EQ(source->status(), TableLoadStatus::failed) << "at once: nothing was sent to the worker";
        jobs.runAll();
        EXPECT_TRUE(items->calls.empty());
        EXPECT_EQ(source->rows().size(), 2u);
    }
}

TEST_F(DataSourceTest, APageChangeShowsThePageUnderTheLoadingFlag) {
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), manager, jobs.calls());
    source.load();
    jobs.runAll();
    std::vector<bool> loading;
    auto subscription = manager->isLoading([&](const bool& value) { loading.push_back(value); });
    // Created after the first load has finished, so the ends it records belong to the page change
    // alone.
    test::LaterLoadEnds ended(source);
    const auto& ends = ended.ends;

    EXPECT_FALSE(source.handlePageChange(0, 0)) << "the same page";
    ASSERT_TRUE(source.handlePageChange(0, 2));
    EXPECT_FALSE(source.handlePageChange(2, 1)) << "one page at a time";
    // The first false is the value told on subscribing and the true comes from the accepted
    // change. Neither refused change touches the flag, or there would be more entries.
    EXPECT_EQ(loading, (std::vector<bool>{false, true}));
    jobs.runAll();

    EXPECT_EQ(loading, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ends, (std::vector<bool>{true}));
    EXPECT_EQ(source.currentPage(), 2);
    // Page 2 starts after 2 × 20 records, at id 41, and holds the five that are left.
    EXPECT_EQ(shownIds(source), idRange(41, 45));
    EXPECT_EQ(items->calls, (std::vector<std::string>{"count", "page 0 of 20", "page 2 of 20"}));
}

TEST_F(DataSourceTest, AFailedPageChangeKeepsThePageAndRowsOnDisplay) {
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), manager, jobs.calls());
    source.load();
    jobs.runAll();
    // The name is compared with the kind of call, without its page size or term, so page 0 still
    // loads and page 1 throws.
    items->failing = {"page 1"};
    test::LaterLoadEnds ended(source);
    const auto& ends = ended.ends;
    ASSERT_TRUE(source.handlePageChange(0, 1));
    jobs.runAll();
    EXPECT_EQ(ends, (std::vector<bool>{false}));
    // The current page moves when the rows arrive, not when they are asked for, so after a failure
    // the pager and the rows still agree on page 0.
    EXPECT_EQ(source.currentPage(), 0);
    EXPECT_EQ(shownIds(source), idRange(1, 20));
    EXPECT_FALSE(manager->loading());
    EXPECT_TRUE(source.laterLoadFailed());

    items->failing.clear();
    // The retry again starts from page 0. It is accepted because the failed change has ended and
    // no longer blocks the next one.
    ASSERT_TRUE(source.handlePageChange(0, 1)) << "the pager can try again";
    jobs.runAll();
    EXPECT_EQ(source.currentPage(), 1);
    EXPECT_FALSE(source.laterLoadFailed());
}

TEST_F(DataSourceTest, ANewSearchDropsTheAnswersOfTheOldOneAndStartsAtPageZero) {
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), manager, jobs.calls());
    source.load();
    jobs.runAll();
    ASSERT_TRUE(source.handlePageChange(0, 2));
    jobs.runAll();
    ASSERT_EQ(source.currentPage(), 2);

    // A page is on its way when the cashier types a new term.
    ASSERT_TRUE(source.handlePageChange(2, 1));
    source.setQuery(BasicQuery(std::string("item 3")));
    // Checked before any answer has run: the new query itself resets the page and lowers the
    // loading flag, without waiting for the old page to come back.
    EXPECT_EQ(source.currentPage(), 0);
    EXPECT_FALSE(manager->loading());
    jobs.runAll();

    // Item 3 and items 30 to 39 make 11 rows, which fit on one page. Had the old answer been
    // applied, ids 21 to 40 would have shown.
    EXPECT_EQ(shownIds(source), (std::vector<int64_t>{3, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
    EXPECT_EQ(source.currentPage(), 0);
    EXPECT_EQ(manager->currentPageCount(), 1);
    EXPECT_EQ(source.status(), TableLoadStatus::ready);
    // The old page was still fetched, but never shown.
    EXPECT_EQ(items->calls.back(), "page 0 of 20 'item 3'");
}

TEST_F(DataSourceTest, ASearchChangedDuringTheCountLoadsOnlyTheNewSearch) {
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(std::string("item 1")), manager, jobs.calls());
    source.load();
    // The count for the old term has already gone to the worker, so it still appears in the log.
    // Its answer is dropped, and with it the page load that would have followed.
    source.setQuery(BasicQuery(std::string("item 2")));
    jobs.runAll();
    EXPECT_EQ(items->calls, (std::vector<std::string>{"count 'item 1'", "count 'item 2'", "page 0 of 20 'item 2'"}))
        << "no first page for the old term";
    EXPECT_EQ(shownIds(source).front(), 2);
}

TEST_F(DataSourceTest, AnAnswerForAClosedTableIsDropped) {
    std::vector<std::string> trace;
    manager->trace = &trace;
    auto source = std::make_unique<BaseTableDataSource<Item, BasicQuery>>(BasicQuery(), manager, jobs.calls());
    source->load();
    // The count is back; the first page is on its way.
    ASSERT_TRUE(jobs.runUntil([&] { return !trace.empty(); }));
    source.reset();
    jobs.runAll();
    // Closing the source does not call back a job already sent: the page is fetched, but its
    // answer finds no source to deliver it to.
    EXPECT_EQ(items->calls, (std::vector<std::string>{"count", "page 0 of 20"}));
    EXPECT_TRUE(manager->data().empty()) << "the closed table's page reaches no manager";
}

TEST_F(DataSourceTest, APageAskedWhileALoadIsOnItsWayIsRefusedAndTheFirstOneShows) {
    struct Case {
        const char* name;
        int before;                      // the page change on its way, or -1 for the first load
        bool counted;                    // the first load's count is back when the cashier asks
        int askedWhile;                  // the page the cashier asks for meanwhile
        int shown;                       // the page on display at the end
        int64_t firstShown;              // its first row
        std::vector<std::string> calls;  // what the row source is asked from the load or page change on
    };
    // Each case asks for a page at a different moment of a running load. In the last one page 2 is
    // on its way, so the refused page 1 leaves the table at page 2, whose first row is 2 × 20 + 1
    // = 41.
    const Case cases[] = {
        {"while the first load counts", -1, false, 1, 0, 1, {"count", "page 0 of 20"}},
        {"while the first page comes", -1, true, 2, 0, 1, {"count", "page 0 of 20"}},
        {"while another page comes", 2, false, 1, 2, 41, {"page 2 of 20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> trace;
        auto held = makeManager(true);
        held->trace = &trace;
        BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), held, jobs.calls());
        if (c.before >= 0) {
            source.load();
            jobs.runAll();
            // Cleared so the expected calls begin with the operation under test. The first load
            // has ended by now, so the worker is not writing to the list.
            items->calls.clear();
            ASSERT_TRUE(source.handlePageChange(0, c.before));
        } else {
            items->calls.clear();
            source.load();
        }
        if (c.counted) {
            ASSERT_TRUE(jobs.runUntil([&] { return !trace.empty(); }));
        }
        EXPECT_TRUE(source.state().busy);

        // The current page is passed as the page to leave, so the refusal comes from the running
        // load and not from a wrong starting page.
        EXPECT_FALSE(source.handlePageChange(source.currentPage(), c.askedWhile));
        jobs.runAll();

        EXPECT_EQ(source.currentPage(), c.shown);
        EXPECT_EQ(shownIds(source).front(), c.firstShown);
        EXPECT_FALSE(source.state().busy);
        EXPECT_FALSE(held->loading());
        EXPECT_EQ(items->calls, c.calls) << "the page refused is never fetched, and nothing else runs beside";
    }
}

TEST_F(DataSourceTest, AFailureEndsWithTheSourceIdleAndItsMessageInTheState) {
    struct Case {
        const char* name;
        std::vector<std::string> failing;
        bool fixedList;   // a manager that cannot make the job at all
        bool pageChange;  // the page change fails, not the first load
        TableLoadStatus status;
        std::string message;
    };
    const std::string database = S::current().err_com_007();
    const std::string general = S::current().general_error_message();
    // A failed first load makes the whole table failed, while a failed page change leaves it
    // ready, since its rows are still good. A manager without a row source gives the general
    // message because no database was asked.
    const Case cases[] = {
        {"count fails", {"count"}, false, false, TableLoadStatus::failed, database},
        {"first page fails", {"page 0"}, false, false, TableLoadStatus::failed, database},
        {"no row source", {}, true, false, TableLoadStatus::failed, general},
        {"page change fails", {"page 1"}, false, true, TableLoadStatus::ready, database},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items->failing.clear();
        // Typed as the base manager so that the same variable can hold the paged manager or the
        // fixed list.
        std::shared_ptr<BaseTableManager<Item, BasicQuery>> held = makeManager(true);
        if (c.fixedList)
            held = std::make_shared<SimpleTableManager<Item, BasicQuery>>(kColumns, test::numberedItems(2));
        BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), held, jobs.calls());
        std::vector<TableState> states;
        auto subscription = source.listenState([&](const TableState& state) { states.push_back(state); });
        if (c.pageChange) {
            source.load();
            jobs.runAll();
            items->failing = c.failing;
            ASSERT_TRUE(source.handlePageChange(0, 1));
        } else {
            items->failing = c.failing;
            source.load();
        }
        jobs.runAll();

        const TableState& state = source.state();
        EXPECT_FALSE(state.busy);
        EXPECT_EQ(state.status, c.status);
        EXPECT_EQ(state.outcome.failure, c.message) << "a catalog message, never the failure's own text";
        // This flag belongs to page changes alone; a failed first load shows in the status
        // instead.
        EXPECT_EQ(state.laterLoadFailed, c.pageChange);
        EXPECT_FALSE(held->loading());
        EXPECT_TRUE(states.front().outcome.failure.empty());
        EXPECT_TRUE(std::any_of(states.begin(), states.end(), [](const TableState& s) { return s.busy; }))
            << "busy while it ran";

        // The next operation that ends well clears the message.
        items->failing.clear();
        // The fixed list has no row source to recover, so another load would fail again.
        if (c.fixedList) continue;
        if (c.pageChange) {
            ASSERT_TRUE(source.handlePageChange(0, 1));
        } else {
            source.load();
        }
        jobs.runAll();
        EXPECT_TRUE(source.state().outcome.failure.empty());
        EXPECT_EQ(source.state().status, TableLoadStatus::ready);
    }
}

TEST_F(DataSourceTest, ARefreshAskedWhileAPageComesRunsAfterItAndEndsOnTheFirstPage) {
    BaseTableDataSource<Item, BasicQuery> source(BasicQuery(), manager, jobs.calls());
    source.load();
    jobs.runAll();
    items->calls.clear();
    test::LaterLoadEnds ended(source);
    std::vector<int> pages;
    auto subscription = source.listenCurrentPage([&](const int& page) { pages.push_back(page); });

    // Changed while the table is idle. The refresh must count again to see the 65 records, which
    // make 4 pages instead of 3.
    items->items = test::numberedItems(65);  // the records have changed since the table loaded
    ASSERT_TRUE(source.handlePageChange(0, 2));
    // The load is remembered rather than refused, unlike a second page change, and starts once
    // page 2 has been answered.
    source.load();
    EXPECT_NE(source.status(), TableLoadStatus::loading) << "the refresh waits for the page on its way";
    EXPECT_FALSE(source.handlePageChange(0, 1)) << "nor does a third one start";
    jobs.runAll();

    EXPECT_EQ(items->calls, (std::vector<std::string>{"page 2 of 20", "count", "page 0 of 20"}));
    EXPECT_EQ(ended.ends, (std::vector<bool>{true}));
    // The leading 0 is the page told on subscribing.
    EXPECT_EQ(pages, (std::vector<int>{0, 2, 0})) << "the page came, then the refresh's first page";
    EXPECT_EQ(source.currentPage(), 0);
    EXPECT_EQ(shownIds(source), idRange(1, 20));
    EXPECT_EQ(source.state().total, 65);
    EXPECT_EQ(manager->currentPageCount(), 4);
    EXPECT_EQ(source.status(), TableLoadStatus::ready);
    EXPECT_FALSE(source.state().busy);
    EXPECT_FALSE(manager->loading());
}

}  // namespace
}  // namespace pos
