#include "infrastructure/http/coupon_picture_client.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "infrastructure/http/tls_identity.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

HttpClientOptions clientOptions(const CouponPictureClient::Options& options) {
    HttpClientOptions http;
    http.connectTimeout = options.connectTimeout;
    http.timeout = options.timeout;
    http.maxBodyBytes = options.maxBytes;
    http.identity = std::make_shared<const TlsIdentity>();
    return http;
}

bool isWebAddress(const std::string& url) {
    std::string scheme = url.substr(0, url.find("://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return url.find("://") != std::string::npos && (scheme == "http" || scheme == "https");
}

const char* failureKind(const HttpError& e) {
    switch (e.kind) {
        case HttpError::Kind::timeout:
            return "no answer in time";
        case HttpError::Kind::tooLarge:
            return "too many bytes";
        case HttpError::Kind::badResponse:
            return "refused";
        case HttpError::Kind::connection:
            break;
    }
    return "no connection";
}

}  // namespace

CouponPictureClient::CouponPictureClient(Options options) : client_(clientOptions(options)) {}

std::optional<std::string> CouponPictureClient::pictureUrl(const CouponDto& coupon) {
    if (coupon.urlImage && !coupon.urlImage->empty()) return coupon.urlImage;
    if (coupon.remoteImageUrlRM && !coupon.remoteImageUrlRM->empty()) return coupon.remoteImageUrlRM;
    return std::nullopt;
}

std::optional<std::string> CouponPictureClient::fetch(const CouponDto& coupon) const {
    const auto url = pictureUrl(coupon);
    if (!url) return std::nullopt;
    if (!isWebAddress(*url)) {
        debugLog()->warn("coupon {}: its picture's address is not http(s); printed without it", coupon.code());
        return std::nullopt;
    }
    HttpRequest request;
    request.path = *url;
    try {
        HttpResponse response = client_.send(std::move(request));
        if (response.status == 200) return std::move(response.body);
        debugLog()->warn("coupon {}: its picture answered status {}; printed without it", coupon.code(),
                         response.status);
    } catch (const HttpError& e) {
        // The address may carry a signature, so the log names only the kind of failure.
        debugLog()->warn("coupon {}: its picture cannot be fetched ({}); printed without it", coupon.code(),
                         failureKind(e));
    }
    return std::nullopt;
}

}  // namespace pos
