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

}  // namespace

std::vector<ResponseUsedCouponEntity> RemoteCouponRepositoryImpl::postCheckUsed(const std::vector<std::string>& codes) {
    debugLog()->debug("---- postCheckUsed ----");
    try {
        return readDataList<ResponseUsedCouponDto>(dataSource_.postCheckUsed(codes));
    } catch (const std::exception& e) {
        debugLog()->debug("postCheckUsed: {}", e.what());
        throw;
    }
}

std::vector<ResponseCouponDto> RemoteCouponRepositoryImpl::postMakeCoupon(const RequestMakeCouponDto& request) {
    debugLog()->debug("---- postMakeCoupon ----");
    debugLog()->debug("request: {} ", toJson(request).dump());
    try {
        auto coupons = readDataList<ResponseCouponDto>(dataSource_.postMakeCoupon(request));
        debugLog()->debug("listCoupo: {} coupons", coupons.size());
        return coupons;
    } catch (const std::exception& e) {
        debugLog()->debug("postMakeCoupon: {}", e.what());
        throw RemoteCouponException();
    }
}

}  // namespace pos
