/*
 * Runs a searchable list that loads its rows page by page against a source held in memory, and
 * checks when it asks for pages and what it shows for each answer. build() puts a list on the
 * stage whose fetches are recorded as requests together with their two callbacks. A request is
 * answered on the spot, or kept open when answerAtOnce is false so that the test can answer it
 * late, out of order or with a failure. The waiting helpers turn the event loop until a request, a
 * layout or the end of the scroll is reached, so tests wait with them before they look at timed
 * results.
 */
#include "design_system_widgets/paged_search_list.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "support/past_timers.h"
#include "support/patience.h"

namespace pos {
namespace {

// The id tells rows apart, since many items of a test share one name.
struct Item {
    int id;
    QString name;
};

class PagedSearchListTest : public test::DesignSystemTest {
protected:
    // One fetch as the list made it. The callbacks are kept, so a test decides when and how the
    // fetch ends.
    struct Request {
        QString term;
        int page;
        PagedSearchList<Item>::Rows rows;
        PagedSearchList<Item>::Failed failed;
        qint64 askedAt;  // on `clock`
    };

    static constexpr int kRowHeight = 64;
    // Taken from the widget's default settings, so the timing checks follow a change of that
    // default.
    const int debounceMs = PagedSearchListBase::Settings{}.debounceMs;

    test::Stage stage{QSize(600, 420)};
    QElapsedTimer clock;
    std::vector<Item> items;  // the source: those whose name holds the term
    // Set to false before the first fetch to hold the answers back; each request then waits for
    // answer() or its failed callback.
    bool answerAtOnce = true;
    std::vector<Request> requests;
    std::vector<int> picked;

    // Ids start from 0 in each call, so a second fill without clearing the items would repeat
    // them.
    void fill(int count, const QString& name = QStringLiteral("同じ名前")) {
        for (int i = 0; i < count; ++i) items.push_back({i, name});
    }

    // Pages count from 0 and hold up to 20 matches. With 45 matches, page 2 starts at index 40 and
    // gets five rows; a page past the end comes back empty.
    std::vector<Item> pageOf(const QString& term, int page) const {
        std::vector<Item> matching;
        for (const Item& item : items) {
            if (item.name.contains(term)) matching.push_back(item);
        }
        std::vector<Item> rows;
        for (std::size_t i = static_cast<std::size_t>(page) * 20; i < matching.size() && rows.size() < 20; ++i) {
            rows.push_back(matching[i]);
        }
        return rows;
    }

    // The rows are looked up when the answer is given, not when the page was asked for. Requests
    // may be answered in any order, and an index that does not exist throws from at().
    void answer(std::size_t request) {
        requests.at(request).rows(pageOf(requests[request].term, requests[request].page));
    }

    // Call it once per stage, since it gives the window its layout and a widget holds just one.
    // The clock starts before the list exists, so no wait is measured shorter than it was.
    PagedSearchList<Item>* build(const QString& term = QString()) {
        clock.start();
        PagedSearchList<Item>::Params params;
        params.settings.term = term;
        params.settings.emptyText = QStringLiteral("データなし");
        params.fetchPage = [this](const QString& searched, int page, PagedSearchList<Item>::Rows rows,
                                  PagedSearchList<Item>::Failed failed) {
            // Recorded before it is answered, because answer() finds the request by its index.
            requests.push_back({searched, page, std::move(rows), std::move(failed), clock.elapsed()});
            if (answerAtOnce) answer(requests.size() - 1);
        };
        params.buildRow = [](const Item& item) {
            auto* row = new QLabel(QString::number(item.id) + QStringLiteral(" ") + item.name);
            // A known height lets rowsShown() tell a laid-out row from a fresh one, and makes a
            // full page (20 x 64 = 1280) taller than the 420 stage, so that there is something to
            // scroll.
            row->setFixedHeight(kRowHeight);
            return row;
        };
        params.onPicked = [this](const Item& item) { picked.push_back(item.id); };
        auto* list = new PagedSearchList<Item>(std::move(params));
        new QVBoxLayout(stage.window());
        stage.window()->layout()->addWidget(list);
        stage.show();
        return list;
    }

    // Runs the loop until the list has asked for `count` pages in all.
    bool asked(std::size_t count) const {
        // True also when more pages were asked for than expected, so tests that need the exact
        // number compare requests.size() as well.
        return QTest::qWaitFor([&] { return requests.size() >= count; }, test::kPatienceMs);
    }

    // Runs the loop until the rows are shown as laid out.
    static bool rowsShown(PagedSearchList<Item>* list) {
        // A list without rows counts as shown at once, so check rowCount() where rows are
        // expected.
        return QTest::qWaitFor(
            [list] {
                for (int i = 0; i < list->rowCount(); ++i) {
                    if (!list->rowAt(i)->isVisible() || list->rowAt(i)->height() != kRowHeight) return false;
                }
                return true;
            },
            test::kPatienceMs);
    }

    // Holds the list at its end as its rows are laid out, until it asks for
    // the next page or has no more.
    bool scrolledToItsEnd(PagedSearchList<Item>* list) const {
        const std::size_t before = requests.size();
        QScrollBar* bar = list->scrollArea()->verticalScrollBar();
        return QTest::qWaitFor(
            [&] {
                // Set again at each poll, because the maximum grows while rows are being laid out
                // and an earlier end is then no longer the end.
                bar->setValue(bar->maximum());
                return requests.size() > before || !list->hasMorePages();
            },
            test::kPatienceMs);
    }

    // Scrolls to the end until the list asks for nothing more.
    void scrollToTheEnd(PagedSearchList<Item>* list) const {
        // Each round has to bring a new request or the last page, or the assertion stops the loop.
        // It leaves this helper only; the calling test goes on to its own checks.
        while (list->hasMorePages()) {
            ASSERT_TRUE(scrolledToItsEnd(list)) << "the list asks for no page at its end";
        }
    }

    std::vector<int> shownIds(PagedSearchList<Item>* list) const {
        std::vector<int> ids;
        for (const Item& item : list->items()) ids.push_back(item.id);
        return ids;
    }
};

// A search that does not wait for the pause is asked for before the pause is
// over; a slow machine only makes a search later, never earlier (a coarse
// timer may fire a twentieth of its wait early).
TEST_F(PagedSearchListTest, OnlyASettledTermIsSearched) {
    answerAtOnce = false;
    auto* list = build();
    EXPECT_EQ(list->display(), PagedSearchListBase::Display::waiting);
    ASSERT_TRUE(asked(1));
    EXPECT_GE(requests[0].askedAt, debounceMs * 9 / 10) << "the seed term waits for the debounce too";
    EXPECT_EQ(requests[0].term, QString());
    EXPECT_EQ(requests[0].page, 0);
    answer(0);

    // Keys far faster than the debounce (none lets the loop turn): one search, for the whole term.
    const qint64 typed = clock.elapsed();
    QTest::keyClicks(list->searchField()->editor(), QStringLiteral("abc"));
    EXPECT_EQ(requests.size(), 1u);
    ASSERT_TRUE(asked(2));
    EXPECT_EQ(requests[1].term, QStringLiteral("abc"));
    EXPECT_GE(requests[1].askedAt - typed, debounceMs * 9 / 10) << "the typed term waits for the pause";
    ASSERT_TRUE(test::waitPastTimers(std::chrono::milliseconds(debounceMs)));
    EXPECT_EQ(requests.size(), 2u) << "no term left behind is searched later";
    answer(1);
    EXPECT_EQ(list->currentTerm(), QStringLiteral("abc"));
}

TEST_F(PagedSearchListTest, PagesFollowTheScrollInOrderUntilAShortPage) {
    struct Case {
        int matches;
        std::vector<int> pagesAsked;
        PagedSearchListBase::Display display;
    };
    // 45 matches come as 20, 20 and 5, and the short third page ends the list. Exactly 20 fill
    // page 0, so only the empty page 1 shows the end. With none, page 0 is already short.
    for (const Case& c :
         {Case{45, {0, 1, 2}, PagedSearchListBase::Display::list}, Case{20, {0, 1}, PagedSearchListBase::Display::list},
          Case{0, {0}, PagedSearchListBase::Display::empty}}) {
        SCOPED_TRACE(c.matches);
        items.clear();
        requests.clear();
        // A new stage for each row, as build() needs a window that has no layout yet.
        stage = test::Stage(QSize(600, 420));
        fill(c.matches);
        auto* list = build();
        ASSERT_TRUE(asked(1));
        // Checked before any scrolling: a list that loaded ahead by itself would show more than
        // its first 20 rows here.
        if (c.matches > 20) {
            ASSERT_TRUE(rowsShown(list));
            EXPECT_EQ(list->rowCount(), 20) << "one page until the list is scrolled";
        }
        scrollToTheEnd(list);
        std::vector<int> pages;
        for (const auto& request : requests) pages.push_back(request.page);
        EXPECT_EQ(pages, c.pagesAsked) << "a short page is the last one asked for";
        std::vector<int> expected;
        for (int i = 0; i < c.matches; ++i) expected.push_back(i);
        EXPECT_EQ(shownIds(list), expected) << "rows of equal names are neither repeated nor skipped";
        EXPECT_EQ(list->rowCount(), c.matches);
        EXPECT_EQ(list->display(), c.display);
        if (c.matches == 45) test::savePng(list, QStringLiteral("paged_search_list"));
        if (c.matches == 0) test::savePng(list, QStringLiteral("paged_search_list_empty"));
    }
}

TEST_F(PagedSearchListTest, AFailedFirstPageOffersTryAgainAndALaterFailureKeepsTheRows) {
    fill(30);
    answerAtOnce = false;
    auto* list = build();
    ASSERT_TRUE(asked(1));
    ASSERT_EQ(requests.size(), 1u);
    requests[0].failed(QStringLiteral("サーバーの未定義エラー"));
    ASSERT_EQ(list->display(), PagedSearchListBase::Display::firstPageError);
    ASSERT_NE(list->firstPageError(), nullptr);
    EXPECT_EQ(list->firstPageError()->message(), QStringLiteral("サーバーの未定義エラー.\nPlease try again later."));
    test::savePng(list, QStringLiteral("paged_search_list_first_page_error"));

    list->firstPageError()->tryAgainButton()->click();
    // No wait is needed: the retry asks within the click, without the debounce a typed term goes
    // through.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].page, 0) << "the failed page is asked for again";
    answer(1);
    EXPECT_EQ(list->display(), PagedSearchListBase::Display::list);
    EXPECT_EQ(list->rowCount(), 20);

    ASSERT_TRUE(scrolledToItsEnd(list));
    ASSERT_EQ(requests.size(), 3u);
    // This was the request for page 1. Its failure must not replace the 20 rows of page 0 with the
    // error view.
    requests[2].failed(QStringLiteral("later"));
    EXPECT_EQ(list->display(), PagedSearchListBase::Display::list) << "the rows loaded stay";
    EXPECT_EQ(list->rowCount(), 20);
}

TEST_F(PagedSearchListTest, TheFirstPageErrorsMessage) {
    EXPECT_EQ(FirstPageErrorIndicator::messageOf(std::nullopt),
              QStringLiteral("The application has encountered an unknown error.\nPlease try again later."));
    EXPECT_EQ(FirstPageErrorIndicator::messageOf(QStringLiteral("timeout")),
              QStringLiteral("timeout.\nPlease try again later."));
}

TEST_F(PagedSearchListTest, AnswersForAnOlderTermAreDropped) {
    fill(5, QStringLiteral("Tokyo"));
    items.push_back({99, QStringLiteral("Osaka")});
    answerAtOnce = false;
    auto* list = build();
    // The seed request has to be out and unanswered before the typing starts, otherwise there
    // would be no older answer to drop.
    ASSERT_TRUE(asked(1));
    QTest::keyClicks(list->searchField()->editor(), QStringLiteral("Osaka"));
    ASSERT_TRUE(asked(2));
    ASSERT_EQ(requests.size(), 2u);
    answer(1);
    // Taken up, this answer would bring the five Tokyo rows, ids 0 to 4, into the list; the check
    // expects 99 alone.
    answer(0);  // late, for the seed term
    EXPECT_EQ(shownIds(list), (std::vector<int>{99}));
}

TEST_F(PagedSearchListTest, ATapOnARowPicksItsItem) {
    fill(3);
    auto* list = build();
    ASSERT_TRUE(asked(1));
    ASSERT_EQ(list->rowCount(), 3);
    // The click goes to the middle of the row, so the row must have its final place and height
    // first.
    ASSERT_TRUE(rowsShown(list));
    // The row is a plain QLabel with no click handling of its own, so the pick has to come from
    // the list. Item 1 is neither first nor last, which would show an index that is off by one.
    QTest::mouseClick(list->rowAt(1), Qt::LeftButton);
    EXPECT_EQ(picked, (std::vector<int>{1}));
}

}  // namespace
}  // namespace pos
