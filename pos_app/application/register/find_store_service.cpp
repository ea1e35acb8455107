/*
 * Reads a page of stores first and adds the logos as a separate step, so that trouble with the
 * logos costs only the logos while trouble with the stores empties the page.
 */
#include "application/register/find_store_service.h"

#include <exception>

#include "application/catalog/search_term.h"
#include "platform/debug_log.h"

namespace pos {

std::vector<StoreDto> FindStoreService::getPage(const std::string& term, int page) {
    debugLog()->debug("stores: page {} for \"{}\"", page, term);
    try {
        auto stores = readPage(term, page);
        addLogos(stores);
        return stores;
    } catch (const std::exception& e) {
        debugLog()->error("store page {} could not be read: {}", page, e.what());
        return {};
    }
}

std::vector<StoreDto> FindStoreService::readPage(const std::string& term, int page) {
    // Pages count from 0: page 2 starts at row 40.
    const int offset = page * kPageSize;
    if (term.empty()) return stores_->getPage(offset, kPageSize);
    return stores_->getByKeyword(SearchTerm::forStores(term), offset);
}

void FindStoreService::addLogos(std::vector<StoreDto>& stores) {
    if (stores.empty()) return;
    std::vector<std::string> codes;
    codes.reserve(stores.size());
    // One code for each store, an absent one as empty text, keeps logos[i] matched to stores[i].
    for (const auto& store : stores) codes.push_back(store.storeCodeRM.value_or(""));
    std::vector<std::optional<std::string>> logos;
    try {
        logos = files_->getListStoreLogo(codes);
    } catch (const std::exception& e) {
        // Caught here because getPage's own handler would throw away the stores already read.
        debugLog()->error("ee {}", e.what());
        return;
    }
    for (size_t i = 0; i < stores.size() && i < logos.size(); ++i) stores[i].logoUrl = logos[i];
}

}  // namespace pos
