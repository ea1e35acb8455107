#include "presentation/pages/print_invoice/receipt_layout.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace pos {
namespace {

// Each block is a list of elements (top, bottom).
using Blocks = std::vector<std::vector<std::pair<double, double>>>;

ReceiptLayout layoutOf(const Blocks& blocks, double reach = 0) {
    ReceiptLayout layout;
    for (const auto& block : blocks) {
        layout.beginBlock();
        for (const auto& [top, bottom] : block) layout.add(top, bottom, [](QPainter&) {});
    }
    layout.reach(reach);
    return layout;
}

struct PageShape {
    double top;
    double height;
    std::size_t elements;
    bool operator==(const PageShape&) const = default;
};

std::vector<PageShape> shapes(const std::vector<ReceiptLayout::Page>& pages) {
    std::vector<PageShape> out;
    for (const auto& p : pages) out.push_back({p.top, p.height, p.elements.size()});
    return out;
}

std::ostream& operator<<(std::ostream& os, const PageShape& p) {
    return os << "{" << p.top << ", " << p.height << ", " << p.elements << "}";
}

TEST(ReceiptLayoutTest, PagesEndBeforeAElementThatWouldCrossThemAndAreAsTallAsTheirContent) {
    struct Case {
        const char* name;
        Blocks blocks;
        double reach;
        std::vector<PageShape> pages;
    };
    const Case cases[] = {
        {"everything fits: one page down to the last padding", {{{0, 10}, {10, 40}}, {{50, 60}}}, 75, {{0, 75, 3}}},
        {"a element that would cross the end starts the next page",
         {{{0, 60}, {60, 90}, {90, 130}}},
         130,
         {{0, 90, 2}, {90, 40, 1}}},
        {"a page's own height is that of its elements",
         {{{0, 30}, {35, 99}, {99, 150}}},
         160,
         {{0, 99, 2}, {99, 61, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shapes(layoutOf(c.blocks, c.reach).paginate(100, 20)), c.pages) << c.name;
    }
}

TEST(ReceiptLayoutTest, AReceiptTooLongFailsInsteadOfBeingCut) {
    EXPECT_THROW(layoutOf({{{0, 101}}}).paginate(100, 20), ReceiptLayoutError) << "a element taller than a page";

    Blocks longBlock(1);
    for (int i = 0; i < 21; ++i) longBlock[0].push_back({i * 100.0, i * 100.0 + 100});
    EXPECT_THROW(layoutOf(longBlock).paginate(100, 20), ReceiptLayoutError) << "a block over 21 pages";

    // 20 pages of one block, and more pages spread over several blocks, are fine.
    longBlock[0].pop_back();
    EXPECT_EQ(layoutOf(longBlock).paginate(100, 20).size(), 20u);
    Blocks manyBlocks(3);
    for (int i = 0; i < 30; ++i) manyBlocks[i / 10].push_back({i * 100.0, i * 100.0 + 100});
    EXPECT_EQ(layoutOf(manyBlocks).paginate(100, 20).size(), 30u);
}

}  // namespace
}  // namespace pos
