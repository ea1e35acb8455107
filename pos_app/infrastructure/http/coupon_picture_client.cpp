/*
 * Turns a list of coupons into a list of picture bytes of the same length. fetchAll() picks an
 * address per coupon, drops those it will not ask for, sends the rest together and puts each reply
 * back at its coupon's position. A failed picture leaves an empty entry and a log line, so the
 * others still arrive.
 */
#include "infrastructure/http/coupon_picture_client.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>

#include "domain/core/failure_kind.h"
#include "infrastructure/http/tls_identity.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

HttpClientOptions clientOptions(const CouponPictureClient::Options& options) {
    HttpClientOptions http;
    http.connectTimeout = options.connectTimeout;
    http.timeout = options.timeout;
    http.maxBodyBytes = options.maxBytes;
    // An empty identity, not a null one: with null, the HTTP client falls back to the process's
    // default certificate and would present it to the picture's host.
    http.identity = std::make_shared<const TlsIdentity>();
    return http;
}

// The scheme is compared in lower case, so "HTTPS" passes. Without "://" the substr takes the
// whole text, hence the second find: a bare "http" must not count as an address.
bool isWebAddress(const std::string& url) {
    std::string scheme = url.substr(0, url.find("://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return url.find("://") != std::string::npos && (scheme == "http" || scheme == "https");
}

// Gives a fixed phrase instead of the error's own message, which contains the full address.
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

std::vector<std::optional<std::string>> CouponPictureClient::fetchAll(const std::vector<CouponDto>& coupons) const {
    // Starts with every entry empty; only a successful fetch fills one.
    std::vector<std::optional<std::string>> pictures(coupons.size());
    std::vector<std::size_t> asked;  // the coupon of each request
    std::vector<HttpRequest> requests;
    for (std::size_t i = 0; i < coupons.size(); ++i) {
        const auto url = pictureUrl(coupons[i]);
        if (!url) continue;
        if (!isWebAddress(*url)) {
            debugLog()->warn("coupon {}: its picture's address is not http(s); printed without it", coupons[i].code());
            continue;
        }
        HttpRequest request;
        request.path = *url;
        requests.push_back(std::move(request));
        asked.push_back(i);
    }
    if (requests.empty()) return pictures;

    auto outcomes = client_.sendAll(std::move(requests));
    for (std::size_t n = 0; n < outcomes.size(); ++n) {
        // Outcomes follow the order of the requests, not of the coupons. If coupons 0 and 2 have
        // pictures, asked is {0, 2} and outcome 1 belongs to coupon 2.
        const auto& coupon = coupons[asked[n]];
        auto& outcome = outcomes[n];
        if (outcome.response && outcome.response->status == 200) {
            pictures[asked[n]] = std::move(outcome.response->body);
        } else if (outcome.response) {
            // Reached by 2xx answers other than 200, such as 204. The client reports statuses
            // outside 2xx as errors, which are logged below as "refused".
            debugLog()->warn("coupon {}: its picture answered status {}; printed without it", coupon.code(),
                             outcome.response->status);
        } else {
            // The address may carry a signature, so the log names only the kind of failure.
            const bool told = onFailureOf<HttpError>(outcome.error, [&](const HttpError& e) {
                debugLog()->warn("coupon {}: its picture cannot be fetched ({}); printed without it", coupon.code(),
                                 failureKind(e));
            });
            // Covers errors that are not HttpError, so these leave a log line as well.
            if (!told) debugLog()->warn("coupon {}: its picture cannot be fetched; printed without it", coupon.code());
        }
    }
    return pictures;
}

}  // namespace pos
