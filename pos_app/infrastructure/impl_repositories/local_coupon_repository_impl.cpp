#include "infrastructure/impl_repositories/local_coupon_repository_impl.h"

#include <exception>

#include "domain/dtos/coupon_code_converter.h"
#include "infrastructure/impl_repositories/bound_list.h"
#include "infrastructure/impl_repositories/coupon_times.h"
#include "infrastructure/impl_repositories/first_row.h"
#include "platform/debug_log.h"

namespace pos {

std::optional<CouponDto> LocalCouponRepositoryImpl::getByCode(const std::string& code) {
    try {
        Query query(dataSource_.columns());
        query.require("code").equals(code);
        // The store server's codes are not unique: the newest row of a code
        // is the coupon, here and when a held cart is restored. The sort
        // starts with the code so that the code's index serves it, never a
        // walk along the ids.
        query.orderBy("code");
        query.thenBy("id", true);
        query.limit = 1;
        return firstRowOrNone(dataSource_.read(query));
    } catch (const std::exception& e) {
        // A lookup that failed says nothing about the coupon: it must not
        // read as "no such coupon".
        debugLog()->debug("getByCode: {}", e.what());
        throw;
    }
}

std::vector<CouponDto> LocalCouponRepositoryImpl::updateStatus(const std::vector<CouponDto>& coupons, int64_t status) {
    debugLog()->debug("coupons: {} set to status {}", coupons.size(), status);
    // An unknown code fails before any coupon is changed.
    const auto newStatus = coupon_codes::lookUp<CouponStatus>(status);
    std::vector<CouponDto> updated;
    updated.reserve(coupons.size());
    try {
        for (const auto& coupon : coupons) {
            dataSource_.update(Json{{"status", status}}, coupon.idRM);
            CouponDto copy = coupon;
            copy.statusRM = newStatus;
            updated.push_back(std::move(copy));
        }
    } catch (const std::exception& e) {
        debugLog()->debug("updateStatus: {}", e.what());
        throw;
    }
    return updated;
}

std::vector<std::string> LocalCouponRepositoryImpl::updateStatusByCodes(const std::vector<std::string>& codes,
                                                                        CouponStatus status) {
    if (codes.empty()) return {};
    // The row lock of the update makes a second sale with the same coupon
    // wait, and then find the status already set.
    Statement statement;
    const auto code = statement.bind(enumCode(status));
    statement.text = "UPDATE coupons SET status = " + code + "::int WHERE code = ANY(" +
                     boundList(statement, Json(codes), "text") + ") AND status IS DISTINCT FROM " + code +
                     "::int RETURNING code";
    std::vector<std::string> changed;
    for (const auto& row : dataSource_.access().query(statement)) changed.push_back(row.at("code").get<std::string>());
    return changed;
}

std::vector<CouponDto> LocalCouponRepositoryImpl::rawAddAll(const std::vector<CouponDto>& coupons) {
    if (coupons.empty()) {
        debugLog()->debug("coupons: none to store");
        return {};
    }
    debugLog()->debug("coupons: {} to store", coupons.size());
    std::vector<Json> rows;
    rows.reserve(coupons.size());
    for (const auto& coupon : coupons) rows.push_back(dataSource_.rowToBind(toJson(withStoredTimes(coupon))));
    const auto keys = fields<CouponDto>();
    auto statement = Query::compileInsert(std::move(rows), keys, tableReference(dataSource_.tableName()));
    // A coupon issued again keeps its state and takes only the new terms.
    statement->text +=
        " ON CONFLICT (id) DO UPDATE SET discount_amount = EXCLUDED.discount_amount,"
        " invoice_id = EXCLUDED.invoice_id, amount_condition = EXCLUDED.amount_condition";
    debugLog()->debug("rawQuery: {}", statement->text);
    return dataSource_.readStatement(*statement, keys);
}

std::vector<CouponDto> LocalCouponRepositoryImpl::findByInvoiceUuid(const std::string& orderId) {
    // The picture of a coupon's policy is the policy's "image" file; the
    // store server keys that file by the coupon's id.
    Statement statement;
    statement.text =
        "SELECT DISTINCT c.*, f2.url AS \"f2.url\" FROM coupons c LEFT JOIN ("
        "coupons_coupon_policy_links ccpl JOIN files_related_morphs frm ON ccpl.coupon_id = frm.related_id"
        " AND frm.related_type = " +
        statement.bind("api::coupon-policy.coupon-policy") + " AND frm.field = " + statement.bind("image") +
        " JOIN files f2 ON frm.file_id = f2.id) ON c.id = ccpl.coupon_id WHERE c.invoice_id = " +
        statement.bind(orderId);
    std::vector<CouponDto> coupons;
    for (const auto& row : dataSource_.access().query(statement)) {
        auto coupon = fromJson<CouponDto>(row);
        const auto url = row.find("f2.url");
        if (url != row.end() && url->is_string()) coupon.setImageUrl(url->get<std::string>());
        coupons.push_back(std::move(coupon));
    }
    return coupons;
}

void LocalCouponRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
