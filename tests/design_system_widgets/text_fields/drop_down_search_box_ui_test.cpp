/*
 * Runs a searchable drop-down through opening, searching, picking and clearing, using a small
 * Store type as its item. build() shows a box with three fixed stores and records what it reports:
 * selection changes go into one list as ids, and the has-a-value flag goes into another. The tests
 * compare whole lists, so an extra or missing report fails as well as a wrong one.
 */
#include "design_system_widgets/text_fields/drop_down_search_box.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "design_system_widgets/design_system_fixture.h"

namespace pos {
namespace {

struct Store {
    int id;
    QString name;
};

class DropDownSearchBoxTest : public test::DesignSystemTest {
protected:
    test::Stage stage{QSize(700, 120)};
    std::vector<std::optional<int>> changes;
    std::vector<bool> flags;
    // Kept in the fixture so that listening goes on after build() has returned.
    Subscription flagSubscription;

    // With no loader the popup searches the three stores given here, otherwise the loader answers
    // each search. The last function turns a store into the text shown for it.
    DropDownSearchBox<Store>* build(DropDownSearchBox<Store>::Loader loader = {}) {
        auto* box = new DropDownSearchBox<Store>(
            {QStringLiteral("店舗"),
             QStringLiteral("店舗を選択"),
             {{1, QStringLiteral("渋谷店")}, {2, QStringLiteral("新宿店")}, {3, QStringLiteral("横浜店")}},
             [this](const std::optional<Store>& store) {
                 // A cleared selection arrives as an empty optional and is recorded that way, so
                 // it cannot be confused with an id.
                 changes.push_back(store ? std::optional(store->id) : std::nullopt);
             },
             std::move(loader),
             {},
             [](const Store& store) { return store.name; }});
        // Listening delivers the current value at once, which is why flags already holds one false
        // before anything is picked.
        flagSubscription = box->hasValueStream().listen([this](bool value) { flags.push_back(value); });
        new QVBoxLayout(stage.window());
        stage.window()->layout()->addWidget(box);
        stage.show();
        return box;
    }
};

TEST_F(DropDownSearchBoxTest, ASelectionShowsTheClearButtonAndClearingBringsBackTheArrow) {
    DropDownSearchBox<Store>* box = build();
    EXPECT_EQ(flags, (std::vector<bool>{false})) << "the flag starts false";
    EXPECT_FALSE(box->clearButton()->isVisible());
    EXPECT_TRUE(box->arrowButton()->isVisible());
    test::savePng(stage.window(), QStringLiteral("drop_down_search_box_empty"));

    box->openPopup();
    box->popupSearch()->setText(QStringLiteral("新宿"));
    ASSERT_EQ(box->popupList()->count(), 1);
    // The index counts rows of the filtered list. Only 新宿店 is left, so row 0 is the store with id
    // 2, although it is second among all three.
    box->pick(0);
    EXPECT_EQ(box->selected()->id, 2);
    EXPECT_EQ(box->shownText(), "新宿店");
    EXPECT_TRUE(box->clearButton()->isVisible());
    EXPECT_FALSE(box->arrowButton()->isVisible());
    test::savePng(stage.window(), QStringLiteral("drop_down_search_box_selected"));

    box->clearButton()->click();
    EXPECT_FALSE(box->selected());
    EXPECT_EQ(box->shownText(), "店舗を選択");
    EXPECT_TRUE(box->arrowButton()->isVisible());
    EXPECT_EQ(changes, (std::vector<std::optional<int>>{2, std::nullopt}));
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false}));
}

TEST_F(DropDownSearchBoxTest, ALoaderAnswersTheSearchAndOnlyItsLatestAnswerCounts) {
    // Keeps each search together with its callback, so the test decides when and in which order
    // the answers come.
    std::vector<std::pair<QString, std::function<void(std::vector<Store>)>>> requests;
    DropDownSearchBox<Store>* box = build([&](const QString& search, std::function<void(std::vector<Store>)> done) {
        requests.emplace_back(search, std::move(done));
    });
    box->openPopup();
    box->popupSearch()->setText(QStringLiteral("大"));
    // Opening the popup already sends one request, and the new search text sends the second.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].first, "大");
    // The newer search is answered first and the older one afterwards. The late answer must be
    // dropped, or the list would show stores that do not belong to the text in the search box.
    requests[1].second({{7, QStringLiteral("大阪店")}});
    requests[0].second({{8, QStringLiteral("古い答え")}});  // a late answer to an older search
    ASSERT_EQ(box->popupList()->count(), 1);
    EXPECT_EQ(box->popupList()->item(0)->text(), "大阪店");
    box->pick(0);
    EXPECT_EQ(changes, (std::vector<std::optional<int>>{7}));
}

}  // namespace
}  // namespace pos
