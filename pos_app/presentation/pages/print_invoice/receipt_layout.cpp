/*
 * Keeps draw callbacks with their extents on one tall strip, then cuts the strip into pages in a
 * single pass, in the order they were added. The pass never returns to an earlier page, so it
 * relies on elements added from top to bottom.
 */
#include "presentation/pages/print_invoice/receipt_layout.h"

#include <algorithm>
#include <map>
#include <string>

namespace pos {

void ReceiptLayout::add(double top, double bottom, Draw draw) {
    elements_.push_back(Element{top, bottom, block_, std::move(draw)});
    bottom_ = std::max(bottom_, bottom);
}

std::vector<ReceiptLayout::Page> ReceiptLayout::paginate(double maxPageHeight, int maxPagesPerBlock) const {
    std::vector<Page> pages(1);
    std::map<int, std::pair<std::size_t, std::size_t>> blockPages;  // block -> first and last page
    for (const auto& element : elements_) {
        if (element.bottom - element.top > maxPageHeight) {
            throw ReceiptLayoutError("an element of the receipt is taller than a page");
        }
        Page* page = &pages.back();
        // With a limit of 2000, a page from 0 and an element from 1990 to 2010, the end passes the
        // limit, so a new page starts at 1990 and becomes 20 tall.
        if (element.bottom - page->top > maxPageHeight && element.top > page->top) {
            pages.push_back(Page{element.top, 0, {}});
            page = &pages.back();
        }
        // Pages point into elements_, so they stay valid while this layout lives and nothing more
        // is added.
        page->elements.push_back(&element);
        page->height = std::max(page->height, element.bottom - page->top);
        const std::size_t index = pages.size() - 1;
        auto [it, fresh] = blockPages.try_emplace(element.block, index, index);
        if (!fresh) it->second.second = index;
        if (static_cast<int>(it->second.second - it->second.first) + 1 > maxPagesPerBlock) {
            throw ReceiptLayoutError("a block of the receipt runs over more than " + std::to_string(maxPagesPerBlock) +
                                     " pages");
        }
    }
    // Trailing space that no element draws on (a block's bottom padding) still
    // belongs to the last page.
    pages.back().height = std::max(pages.back().height, bottom_ - pages.back().top);
    return pages;
}

}  // namespace pos
