#include "application/catalog/product_service.h"

#include "application/catalog/search_term.h"
#include "domain/utils/trim_white_space.h"
#include "platform/debug_log.h"

namespace pos {

std::vector<SearchProductDto> ProductService::search(const std::optional<std::string>& term, int page, int pageSize) {
    debugLog()->debug("--- search ---");
    const std::string typed(trimWhiteSpace(term ? std::string_view(*term) : std::string_view()));
    if (typed.empty()) return {};
    const auto route = SearchTerm::forProducts(typed, true);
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

}  // namespace pos
