#include "application/catalog/search_product_table_manager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pos {
namespace {

SearchProductDto product(int64_t id, const std::string& name) {
    SearchProductDto row;
    row.idRM = id;
    row.name25RM = name;
    return row;
}

// The finder's ticks, without a database: the search is never asked.
class SearchProductSelectionTest : public ::testing::Test {
protected:
    std::vector<int64_t> ticked() const {
        std::vector<int64_t> ids;
        for (const auto& row : manager.listSelectedItem()) ids.push_back(row.id());
        return ids;
    }

    SearchProductTableManager manager{{}, std::make_shared<ProductService>(nullptr, nullptr)};
};

// The product's id decides, not the row: another term lists the same product as a row of its own.
TEST_F(SearchProductSelectionTest, TicksAreKeyedByProductAndKeepTheOrderFirstTicked) {
    struct Step {
        const char* name;
        SearchProductDto row;
        std::vector<int64_t> after;
    };
    const Step steps[] = {
        {"A under the first term", product(1, "A"), {1}},
        {"B under the first term", product(2, "B"), {1, 2}},
        {"C under another term", product(3, "C"), {1, 2, 3}},
        {"A as listed by the other term: unticked", product(1, "A again"), {2, 3}},
        {"A ticked again goes last", product(1, "A"), {2, 3, 1}},
        {"B twice: gone", product(2, "B"), {3, 1}},
    };
    // Each product's tick as its check box hears it.
    std::map<int64_t, std::vector<bool>> heard;
    std::vector<Subscription> listening;
    for (const int64_t id : {1, 2, 3}) {
        listening.push_back(manager.listenIsSelected(id, [&heard, id](bool ticked) { heard[id].push_back(ticked); }));
        ASSERT_EQ(heard[id], std::vector<bool>{false}) << "the empty selection is told at once";
    }
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        manager.setSelectedItem(step.row);
        EXPECT_EQ(ticked(), step.after);
        for (const int64_t id : {1, 2, 3}) {
            const bool isTicked = std::find(step.after.begin(), step.after.end(), id) != step.after.end();
            EXPECT_EQ(heard[id].back(), isTicked) << "product " << id;
        }
    }
    EXPECT_EQ(manager.listSelectedItem().back().name25RM, "A") << "the row ticked is the one answered";
    listening.clear();
    manager.setSelectedItem(product(2, "B"));
    EXPECT_EQ(heard[2].back(), false) << "a check box gone hears nothing more";
}

// Terms that can find nothing are no failure: the table says "Data is empty".
TEST_F(SearchProductSelectionTest, TermsThatCanFindNothingAnswerNoRows) {
    for (const std::string term : {"", "   ", "abc", "水a"}) {
        SCOPED_TRACE(term);
        EXPECT_TRUE(manager.getPage(0, BasicQuery(term))().empty());
        EXPECT_TRUE(manager.getFirstPage(BasicQuery(term))().empty());
    }
    EXPECT_TRUE(manager.getFirstPage(BasicQuery())().empty());
}

}  // namespace
}  // namespace pos
