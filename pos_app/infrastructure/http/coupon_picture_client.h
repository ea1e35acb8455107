#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/coupon_dto.h"
#include "domain/repositories/coupon_picture_source.h"
#include "infrastructure/http/http_client.h"

namespace pos {

// Fetches the pictures printed on issued-coupon tickets. The addresses come
// from the store's data, so only http and https are followed, no redirect,
// with a time limit and a cap on the bytes read; the register's client
// certificate is not presented to these hosts. A receipt's pictures are
// fetched at once, so an unreachable host holds it for one time limit
// however many coupons it prints.
class CouponPictureClient : public CouponPictureSource {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{3'000};
        std::chrono::milliseconds timeout{5'000};
        std::size_t maxBytes = std::size_t{2} * 1024 * 1024;
    };

    CouponPictureClient() : CouponPictureClient(Options{}) {}
    explicit CouponPictureClient(Options options);

    // The coupon policy's picture when it has one, else the coupon's remote
    // image; none without either.
    static std::optional<std::string> pictureUrl(const CouponDto& coupon);

    // One entry per coupon, in their order: the picture's bytes; none when the
    // coupon has no picture, and none, with a log line that says why, when it
    // cannot be had: an address that is not http(s), no answer in time, an
    // answer other than 200, too many bytes.
    std::vector<std::optional<std::string>> fetchAll(const std::vector<CouponDto>& coupons) const override;

private:
    mutable HttpClient client_;  // only read: each request has its own handle
};

}  // namespace pos
