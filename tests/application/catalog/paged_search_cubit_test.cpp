/*
 * Checks that a paged search answers each request separately, in the order asked, with either rows
 * or a readable failure. Requests go to a background worker and their answers return through a
 * test loop, so nothing reaches the listener until settle() is called. The page reader is a fake
 * that records each call and throws for one chosen term, which needs no database.
 */
#include "application/catalog/paged_search_cubit.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store_worker.h"
#include "support/test_loop.h"

namespace pos {
namespace {

// Rows are "term:page:n"; a page of the term "broken" cannot be read.
class PagedSearchCubitTest : public ::testing::Test {
protected:
    // The failure text compared below comes from the loaded catalog, so the English one must be in
    // place before a page fails.
    void SetUp() override { S::load(Locale{"en", {}, {}}); }

    std::vector<std::string> pageOf(const std::string& term, int page) {
        {
            // The read runs in the background, hence the lock around the shared list. The call is
            // recorded before the throw, so failed pages appear in it too.
            std::lock_guard lock(mutex);
            read.push_back(term + ":" + std::to_string(page));
        }
        if (term == "broken") throw std::runtime_error("relation \"stores\" does not exist");
        return {term + ":" + std::to_string(page) + ":0", term + ":" + std::to_string(page) + ":1"};
    }
    void settle() { ASSERT_TRUE(loop->settle(*worker)); }

    std::mutex mutex;
    std::vector<std::string> read;
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    // Declared after the mutex, the list, the worker and the loop that it uses, so it is built
    // after them and destroyed before them.
    std::unique_ptr<PagedSearchCubit<std::string>> search = std::make_unique<PagedSearchCubit<std::string>>(
        [this](const std::string& term, int page) { return pageOf(term, page); }, BackgroundCalls(worker, loop));
    std::vector<PagedSearchState<std::string>> answers;
    Subscription listening =
        search->listen([this](const PagedSearchState<std::string>& page) { answers.push_back(page); });
};

TEST_F(PagedSearchCubitTest, EachAskingGetsItsOwnPageOrTheCatalogMessageInTheOrderAsked) {
    // Four requests are queued without waiting, with two failures between two good pages. The
    // returned numbers are kept to match each answer to its request.
    const int first = search->ask("東京", 0);
    const int broken = search->ask("broken", 0);
    const int brokenAgain = search->ask("broken", 1);
    const int second = search->ask("東京", 1);
    EXPECT_TRUE(answers.empty()) << "the pages come back through the loop";
    settle();

    const std::string unread = "An unspecified error occurred on the server side";
    struct Expected {
        int asked;
        std::vector<std::string> rows;
        Outcome outcome;
    };
    // A failure equal to the one before is an answer of its own: it takes the next serial.
    const std::vector<Expected> expected = {
        {first, {"東京:0:0", "東京:0:1"}, {1, ""}},
        {broken, {}, {2, unread}},
        {brokenAgain, {}, {3, unread}},
        {second, {"東京:1:0", "東京:1:1"}, {4, ""}},
    };
    // Must hold before the loop indexes both lists. A repeated failure swallowed as unchanged
    // state would leave three answers here.
    ASSERT_EQ(answers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers[i].asked, expected[i].asked);
        EXPECT_EQ(answers[i].rows, expected[i].rows);
        EXPECT_EQ(answers[i].outcome.serial, expected[i].outcome.serial);
        EXPECT_EQ(answers[i].outcome.failure, expected[i].outcome.failure) << "never the database's own text";
    }
    EXPECT_EQ(read, (std::vector<std::string>{"東京:0", "broken:0", "broken:1", "東京:1"}))
        << "a failed page holds nothing up";
}

TEST_F(PagedSearchCubitTest, APageThatComesBackAfterItsHolderHasGoneReachesNobody) {
    search->ask("東京", 0);
    // The holder goes before the loop has delivered anything, so the answer is still outstanding
    // when settle() runs.
    search.reset();
    settle();
    EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace pos
