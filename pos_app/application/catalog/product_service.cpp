/*
 * Finds products by a typed term, a page at a time, and reads products again by id. search() trims
 * the term, lets SearchTerm choose the column and runs that column's page query; getAllByIds()
 * puts the repository's answer back into the order asked for. Neither catches exceptions, so they
 * reach the caller.
 */
#include "application/catalog/product_service.h"

#include <algorithm>

#include "application/catalog/search_term.h"
#include "domain/utils/trim_white_space.h"
#include "platform/debug_log.h"

namespace pos {

std::vector<SearchProductDto> ProductService::search(const std::optional<std::string>& term, int page, int pageSize) {
    debugLog()->debug("products: page {} searched", page);
    const std::string typed(trimWhiteSpace(term ? std::string_view(*term) : std::string_view()));
    if (typed.empty()) return {};
    const auto route = SearchTerm::forProducts(typed, true);
    // Page 2 with 20 rows a page skips the first 40 rows.
    const int offset = page * pageSize;
    switch (route.column) {
        case SearchTerm::Column::code:
            return products_->getPageByCodeJoinToFindUnitAndImageUrl(route.text, pageSize, offset);
        case SearchTerm::Column::name:
            return products_->getPageByNameFullSize25JoinToFindUnitAndImageUrl(route.text, pageSize, offset);
        case SearchTerm::Column::none:
            break;
    }
    return {};
}

std::vector<ProductDto> ProductService::getAllByIds(const std::vector<int64_t>& ids) {
    const std::vector<ProductDto> found = products_->getAllByIds(ids);
    std::vector<ProductDto> ordered;
    ordered.reserve(found.size());
    for (const int64_t id : ids) {
        // The result also serves as the record of ids already placed: for ids 7, 3, 7 the second 7
        // is skipped.
        const bool taken =
            std::any_of(ordered.begin(), ordered.end(), [id](const ProductDto& p) { return p.id() == id; });
        if (taken) continue;
        const auto product =
            std::find_if(found.begin(), found.end(), [id](const ProductDto& p) { return p.id() == id; });
        if (product != found.end()) ordered.push_back(*product);
    }
    return ordered;
}

}  // namespace pos
