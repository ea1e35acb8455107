/*
 * Reads stores from the local table, singly by id or as pages ordered by id. A missing store is
 * answered with nullopt, a thrown StateError or a callback given nullopt, depending on the method
 * called. Each call builds its own Query and fetches the data source through stores(), so no rows
 * are kept between calls.
 */
#include "infrastructure/impl_repositories/local_store_info_repository_impl.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "domain/core/state_error.h"
#include "platform/debug_log.h"

namespace pos {

namespace {
// Both list methods share this limit. The offset counts rows, not pages, so the third page starts
// at 40.
constexpr int kStorePageRows = 20;
}

std::optional<StoreDto> LocalStoreInfoRepositoryImpl::getById(int64_t id) {
    Query query(stores().columns());
    query.require("id").equals(id);
    auto rows = stores().read(query);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

void LocalStoreInfoRepositoryImpl::getByIdLater(int64_t id,
                                                const std::function<void(std::optional<StoreDto>)>& answered) {
    Query query(stores().columns());
    query.require("id").equals(id);
    // The callback is copied into the closure, because the answer may come after this call has
    // returned.
    stores().readLater(query, [answered](std::vector<StoreDto> rows) {
        answered(rows.empty() ? std::nullopt : std::optional(std::move(rows.front())));
    });
}

StoreDto LocalStoreInfoRepositoryImpl::getCurrentById(int64_t id) {
    auto store = getById(id);
    if (!store) throw StateError("No element");
    return *store;
}

std::vector<StoreDto> LocalStoreInfoRepositoryImpl::getByKeyword(const std::string& keyword, int offset) {
    std::string upper = keyword;
    // Codes are matched in capitals, so "ab1" looks for "AB1", while the two name columns get the
    // keyword as typed. The unsigned char parameter is needed because toupper is undefined for
    // negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    Query query(stores().columns());
    query.require("store_code").containsLiteral(upper);
    query.orWhere();
    query.require("name").containsLiteral(keyword);
    query.orWhere();
    query.require("name_kana").containsLiteral(keyword);
    query.orderBy("id");
    query.limit = kStorePageRows;
    query.offset = offset;
    auto rows = stores().read(query);
    Json listed = Json::array();
    for (const auto& store : rows) listed.push_back(toJson(store));
    debugLog()->debug("result: {}", listed.dump());
    return rows;
}

std::vector<StoreDto> LocalStoreInfoRepositoryImpl::getPage(int offset, int) {
    debugLog()->debug("getPage");
    Query query(stores().columns());
    query.orderBy("id");
    query.limit = kStorePageRows;
    query.offset = offset;
    return stores().read(query);
}

}  // namespace pos
