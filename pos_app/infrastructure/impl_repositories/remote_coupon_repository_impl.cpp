#include "infrastructure/impl_repositories/remote_coupon_repository_impl.h"

#include <exception>

#include "domain/repositories/remote_coupon_exception.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

// The reply's "data" list, each element read as a record.
template <Record R>
std::vector<R> readDataList(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) {
        throw RecordTypeError("type error: the store server's reply holds no \"data\" list");
    }
    std::vector<R> out;
    for (const auto& item : reply["data"]) out.push_back(fromJson<R>(item));
    return out;
}

// Whether the store server may have acted on a request that failed so: it
// got the request and its answer never came whole. A gateway's 502 or 504
// stands for an answer the store server may have given and the gateway lost.
bool mayHaveBeenServed(const HttpError& error) {
    if (!error.requestSent) return false;
    if (const auto status = error.status()) return *status == 502 || *status == 504;
    return true;
}

}  // namespace

std::vector<ResponseUsedCouponEntity> RemoteCouponRepositoryImpl::postCheckUsed(const std::vector<std::string>& codes) {
    debugLog()->debug("coupon check: asking the store server whether {} coupons were used", codes.size());
    try {
        return readDataList<ResponseUsedCouponDto>(dataSource_.postCheckUsed(codes));
    } catch (const std::exception& e) {
        debugLog()->debug("postCheckUsed: {}", e.what());
        throw;
    }
}

std::vector<ResponseCouponDto> RemoteCouponRepositoryImpl::postMakeCoupon(const RequestMakeCouponDto& request) {
    debugLog()->debug("coupon issue: asking the store server with {}", toJson(request).dump());
    try {
        auto coupons = readDataList<ResponseCouponDto>(dataSource_.postMakeCoupon(request));
        debugLog()->debug("coupon issue: {} coupons issued", coupons.size());
        return coupons;
    } catch (const HttpError& e) {
        debugLog()->debug("postMakeCoupon: {}", e.what());
        if (mayHaveBeenServed(e)) throw CouponIssueOutcomeUnknownException();
        throw RemoteCouponException();
    } catch (const RecordReadError& e) {
        // A 2xx answer that does not read: the server did act on it.
        debugLog()->debug("postMakeCoupon: {}", e.what());
        throw CouponIssueOutcomeUnknownException();
    } catch (const std::exception& e) {
        debugLog()->debug("postMakeCoupon: {}", e.what());
        throw RemoteCouponException();
    }
}

}  // namespace pos
