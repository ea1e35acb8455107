/*
 * Looks up picture URLs for stores and products, with one query per call however many keys are
 * asked for. Each lookup binds its keys as one list and joins to the files through
 * files_related_morphs. placeByKey then turns the rows, which come in no set order, into a list
 * parallel to the keys.
 */
#include "infrastructure/impl_repositories/local_files_repository_impl.h"

#include "infrastructure/impl_repositories/bound_list.h"
#include "platform/debug_log.h"

namespace pos {

namespace {

// Slot i belongs to keys[i]; each row fills the first slot of its key, a later
// row of the same key overwriting an earlier one.
template <typename Key>
std::vector<std::optional<std::string>> placeByKey(const std::vector<Key>& keys, const std::vector<Json>& rows,
                                                   const char* keyColumn) {
    // Every slot starts empty, so a key without a row stays empty and the result is as long as the
    // key list.
    std::vector<std::optional<std::string>> result(keys.size());
    for (const auto& row : rows) {
        const auto& key = row[keyColumn];
        if (key.is_null()) continue;
        for (size_t i = 0; i < keys.size(); ++i) {
            // The comparison is between JSON values, so the type counts too: the number 5 does not
            // equal the text "5". With keys 5, 7, 5 a row for 5 fills slot 0, and slot 2 stays
            // empty because the loop stops at the first match.
            if (key == Json(keys[i])) {
                const auto& url = row["url"];
                // A row whose url is not text empties the slot, even if an earlier row had filled
                // it.
                result[i] = url.is_string() ? std::optional<std::string>(url.get<std::string>()) : std::nullopt;
                break;
            }
        }
    }
    return result;
}

std::string describe(const std::vector<std::optional<std::string>>& list) {
    Json out = Json::array();
    for (const auto& item : list) out.push_back(item ? Json(*item) : Json(nullptr));
    return out.dump();
}

}  // namespace

std::vector<std::optional<std::string>> LocalFilesRepositoryImpl::getListStoreLogo(
    const std::vector<std::string>& storeCodes) {
    // No keys means no slots, so the database is not asked.
    if (storeCodes.empty()) return {};
    Statement statement;
    statement.text =
        "SELECT s.store_code, f.url AS url, frm.related_type, f.image FROM stores s "
        "JOIN files_related_morphs frm ON frm.related_id = s.id "
        "JOIN files f ON f.id = frm.file_id "
        "WHERE frm.related_type = 'api::store.store' AND frm.field = 'images' AND s.store_code = ANY(";
    statement.text += boundList(statement, Json(storeCodes), "text") + ")";
    debugLog()->debug("getStoreLogo {}", statement.text);
    const auto rows = files_.access().query(statement);
    debugLog()->debug("records: {}", Json(rows).dump());
    return placeByKey(storeCodes, rows, "store_code");
}

// The field name argument has no effect: the query asks for 'frontImage' whatever the caller
// passes.
std::vector<std::optional<std::string>> LocalFilesRepositoryImpl::getListProductImageByIds(
    const std::vector<int64_t>& ids, const std::string&) {
    debugLog()->debug("product pictures: reading those of products {}", Json(ids).dump());
    if (ids.empty()) return {};
    Statement statement;
    // The quoted alias makes "p.id", dot included, the literal column name that placeByKey is told
    // to look up below. Change both together.
    statement.text =
        "SELECT p.id AS \"p.id\", frm.related_id, f.url AS url, f.image, frm.file_id FROM products p "
        "JOIN files_related_morphs frm ON frm.related_id = p.id "
        "JOIN files f ON f.id = frm.file_id "
        "WHERE frm.related_type = 'api::product.product' AND frm.field = 'frontImage' AND p.id = ANY(";
    statement.text += boundList(statement, Json(ids), "bigint") + ")";
    debugLog()->debug("{}", statement.text);
    const auto rows = files_.access().query(statement);
    debugLog()->debug("{}", Json(rows).dump());
    auto result = placeByKey(ids, rows, "p.id");
    debugLog()->debug("   result: {}", describe(result));
    return result;
}

}  // namespace pos
