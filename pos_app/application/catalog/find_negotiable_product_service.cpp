/*
 * Searches negotiable products one page at a time: the trimmed term decides whether the code or
 * the name query runs, then one further read fetches the front images for the whole page.
 */
#include "application/catalog/find_negotiable_product_service.h"

#include "application/catalog/search_term.h"
#include "domain/utils/trim_white_space.h"
#include "platform/debug_log.h"

namespace pos {

std::vector<ProductDto> FindNegotiableProductService::searchNegotiable(const std::string& term, int page) {
    debugLog()->debug("negotiable products: page {} searched", page);
    const std::string typed(trimWhiteSpace(term));
    if (typed.empty()) return {};
    const auto route = SearchTerm::forProducts(typed, false);
    // Page 2 starts at row 10.
    const int offset = page * kPageSize;
    std::vector<ProductDto> products;
    switch (route.column) {
        case SearchTerm::Column::code:
            products = products_->getPageByCodeAndNegotiable(route.text, kPageSize, offset);
            break;
        case SearchTerm::Column::name:
            products = products_->getPageByNameFullSize25AndNegotiable(route.text, kPageSize, offset);
            break;
        case SearchTerm::Column::none:
            return {};
    }
    // An empty page skips the image read.
    if (products.empty()) return products;

    std::vector<int64_t> ids;
    ids.reserve(products.size());
    for (const auto& product : products) ids.push_back(product.id());
    const auto images = files_->getListProductImageByIds(ids, "frontImage");
    for (size_t i = 0; i < products.size(); ++i) {
        // Images are matched to products by position, so ids must keep the products' order. A
        // missing or null entry gives an empty URL.
        products[i].imageUrlRM = i < images.size() && images[i] ? *images[i] : std::string();
    }
    return products;
}

}  // namespace pos
