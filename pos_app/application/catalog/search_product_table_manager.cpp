/*
 * Feeds the product finder's table from the product search and keeps the ticked rows beside it.
 * The base table pulls its pages through the function passed to its constructor, while the ticks
 * live in one Latest value that is replaced as a whole, so a listener is handed the complete
 * selection and looks up its own product in it.
 */
#include "application/catalog/search_product_table_manager.h"

#include <algorithm>

#include "application/catalog/search_term.h"

namespace pos {

namespace {

std::vector<SearchProductDto> readPage(ProductService& products, const BasicQuery& query, const Pagination& page) {
    try {
        return products.search(query.searchTerm, page.page, page.pageSize);
    } catch (const MixedSearchTermException&) {
        // No product name or code mixes those characters.
        return {};
    }
}

bool holds(const std::vector<SearchProductDto>& selection, int64_t productId) {
    return std::any_of(selection.begin(), selection.end(),
                       [productId](const SearchProductDto& row) { return row.id() == productId; });
}

}  // namespace

SearchProductTableManager::SearchProductTableManager(ColumnEntries columns, std::shared_ptr<ProductService> products)
    : GrowingTableManager(std::move(columns), kPageSize,
                          [products = std::move(products)](const BasicQuery& query, const Pagination& page) {
                              // The function holds its own share of the service, so the service
                              // lives at least as long as the function.
                              return readPage(*products, query, page);
                          }) {}

Subscription SearchProductTableManager::listenIsSelected(int64_t productId, std::function<void(bool)> listener) {
    return selected_.listen([productId, listener = std::move(listener)](const Selection& selection) {
        listener(holds(selection, productId));
    });
}

void SearchProductTableManager::setSelectedItem(const SearchProductDto& row) {
    Selection selection = listSelectedItem();
    // Matched by id and not by the whole row, so a product listed again by a later search, with
    // other details perhaps, still unticks the row held.
    const auto ticked = std::find_if(selection.begin(), selection.end(),
                                     [&row](const SearchProductDto& held) { return held.id() == row.id(); });
    if (ticked != selection.end()) {
        selection.erase(ticked);
    } else {
        selection.push_back(row);
    }
    selected_.add(std::move(selection));
}

void SearchProductTableManager::dispose() {
    selected_ = Latest<Selection>(Selection{});
    GrowingTableManager::dispose();
}

}  // namespace pos
