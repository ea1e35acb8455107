#include "design_system_widgets/paged_search_list.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"

namespace pos {
namespace {

struct Item {
    int id;
    QString name;
};

class PagedSearchListTest : public test::DesignSystemTest {
protected:
    struct Request {
        QString term;
        int page;
        PagedSearchList<Item>::Rows rows;
        PagedSearchList<Item>::Failed failed;
    };

    test::Stage stage{QSize(600, 420)};
    std::vector<Item> items;  // the source: those whose name holds the term
    bool answerAtOnce = true;
    std::vector<Request> requests;
    std::vector<int> picked;

    void fill(int count, const QString& name = QStringLiteral("同じ名前")) {
        for (int i = 0; i < count; ++i) items.push_back({i, name});
    }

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

    void answer(std::size_t request) {
        requests.at(request).rows(pageOf(requests[request].term, requests[request].page));
    }

    PagedSearchList<Item>* build(const QString& term = QString()) {
        PagedSearchList<Item>::Params params;
        params.settings.term = term;
        params.settings.emptyText = QStringLiteral("データなし");
        params.fetchPage = [this](const QString& searched, int page, PagedSearchList<Item>::Rows rows,
                                  PagedSearchList<Item>::Failed failed) {
            requests.push_back({searched, page, std::move(rows), std::move(failed)});
            if (answerAtOnce) answer(requests.size() - 1);
        };
        params.buildRow = [](const Item& item) {
            auto* row = new QLabel(QString::number(item.id) + QStringLiteral(" ") + item.name);
            row->setFixedHeight(64);
            return row;
        };
        params.onPicked = [this](const Item& item) { picked.push_back(item.id); };
        auto* list = new PagedSearchList<Item>(std::move(params));
        new QVBoxLayout(stage.window());
        stage.window()->layout()->addWidget(list);
        stage.show();
        return list;
    }

    // Waits past the debounce.
    static void settle() { QTest::qWait(300); }

    // Scrolls to the end until the list asks for nothing more.
    void scrollToTheEnd(PagedSearchList<Item>* list) {
        for (int round = 0; round < 20; ++round) {
            const std::size_t before = requests.size();
            QScrollBar* bar = list->scrollArea()->verticalScrollBar();
            QTest::qWait(20);
            bar->setValue(bar->maximum());
            QTest::qWait(20);
            if (requests.size() == before && !list->hasMorePages()) return;
        }
    }

    std::vector<int> shownIds(PagedSearchList<Item>* list) const {
        std::vector<int> ids;
        for (const Item& item : list->items()) ids.push_back(item.id);
        return ids;
    }
};

TEST_F(PagedSearchListTest, OnlyASettledTermIsSearched) {
    auto* list = build();
    EXPECT_TRUE(requests.empty()) << "the seed term waits for the debounce too";
    EXPECT_EQ(list->display(), PagedSearchListBase::Display::waiting);
    settle();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].term, QString());
    EXPECT_EQ(requests[0].page, 0);

    // Keys far faster than the debounce: one search, for the whole term.
    QTest::keyClicks(list->searchField()->editor(), QStringLiteral("abc"), Qt::NoModifier, 20);
    EXPECT_EQ(requests.size(), 1u);
    settle();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].term, QStringLiteral("abc"));
    EXPECT_EQ(list->currentTerm(), QStringLiteral("abc"));
}

TEST_F(PagedSearchListTest, PagesFollowTheScrollInOrderUntilAShortPage) {
    struct Case {
        int matches;
        std::vector<int> pagesAsked;
        PagedSearchListBase::Display display;
    };
    for (const Case& c :
         {Case{45, {0, 1, 2}, PagedSearchListBase::Display::list}, Case{20, {0, 1}, PagedSearchListBase::Display::list},
          Case{0, {0}, PagedSearchListBase::Display::empty}}) {
        SCOPED_TRACE(c.matches);
        items.clear();
        requests.clear();
        stage = test::Stage(QSize(600, 420));
        fill(c.matches);
        auto* list = build();
        settle();
        ASSERT_FALSE(requests.empty());
        if (c.matches > 20) {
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
    settle();
    ASSERT_EQ(requests.size(), 1u);
    requests[0].failed(QStringLiteral("サーバーの未定義エラー"));
    ASSERT_EQ(list->display(), PagedSearchListBase::Display::firstPageError);
    ASSERT_NE(list->firstPageError(), nullptr);
    EXPECT_EQ(list->firstPageError()->message(), QStringLiteral("サーバーの未定義エラー.\nPlease try again later."));
    test::savePng(list, QStringLiteral("paged_search_list_first_page_error"));

    list->firstPageError()->tryAgainButton()->click();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].page, 0) << "the failed page is asked for again";
    answer(1);
    EXPECT_EQ(list->display(), PagedSearchListBase::Display::list);
    EXPECT_EQ(list->rowCount(), 20);

    QScrollBar* bar = list->scrollArea()->verticalScrollBar();
    QTest::qWait(20);
    bar->setValue(bar->maximum());
    ASSERT_EQ(requests.size(), 3u);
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
    settle();
    QTest::keyClicks(list->searchField()->editor(), QStringLiteral("Osaka"));
    settle();
    ASSERT_EQ(requests.size(), 2u);
    answer(1);
    answer(0);  // late, for the seed term
    EXPECT_EQ(shownIds(list), (std::vector<int>{99}));
}

TEST_F(PagedSearchListTest, ATapOnARowPicksItsItem) {
    fill(3);
    auto* list = build();
    settle();
    ASSERT_EQ(list->rowCount(), 3);
    QTest::mouseClick(list->rowAt(1), Qt::LeftButton);
    EXPECT_EQ(picked, (std::vector<int>{1}));
}

}  // namespace
}  // namespace pos
