#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/core/connection.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/request_make_coupon_dto.h"
#include "domain/dtos/response_coupon_dto.h"
#include "domain/entities/cart_item_entity.h"
#include "domain/repositories/local_coupon_repository.h"
#include "domain/repositories/remote_coupon_repository.h"

namespace pos {

// The store server's side of a sale's coupons: before payment it confirms
// that none of the cart's coupons was used at another register; after the
// sale is stored it issues the coupons the sale earns, which the register
// keeps for the receipt. Synchronous; the caller runs it on a worker.
class CouponProcessCheckOutService {
public:
    CouponProcessCheckOutService(std::shared_ptr<RemoteCouponRepository> remote,
                                 std::shared_ptr<LocalCouponRepository> coupons,
                                 std::shared_ptr<ConnectionCheck> connection)
        : remote_(std::move(remote)), coupons_(std::move(coupons)), connection_(std::move(connection)) {}

    // Ends normally when the register is online and the store server confirms
    // every coupon row's code as unused. Otherwise
    // CannotValidateCouponBecauseNoInternetException (offline; the server is
    // not asked), InvalidListCouponFromResponseException (the rows whose
    // codes the server did not confirm) or NetworkCouponException (the check
    // could not be made or read). Never passes on a coupon it could not check.
    void validateCoupons(const Cart& couponRows);

    void checkNetwork();
    Connection getConnection();
    void checkUsedCoupons(const Cart& couponRows);

    // Has the store server issue the coupons that the stored sale `order`
    // (with its cart rows) earns and stores them; answers them as stored,
    // none when the server issued none. The server is asked only while no
    // coupon is stored for the order: coupons found there were issued by an
    // earlier request, whose answer may have been lost, and are answered
    // instead. A refused request is RemoteCouponException (nothing was
    // issued: asking again is right); a request whose answer was lost and
    // whose coupons are not found is CouponIssueOutcomeUnknownException (a
    // retry looks for them again before it asks). When the server issued
    // coupons but they could not be stored, IssuedCouponsNotStoredException
    // carries them for storeIssuedCoupons: a retry must not ask the server
    // again.
    std::vector<CouponDto> releaseNewCoupon(const OrderDto& order, const std::optional<CustomerDto>& member);

    // The steps one by one, for a caller that runs the database's on
    // the store worker and the store server's on the network worker, so a
    // stalled server holds up no statement. releaseNewCoupon is them in turn.
    //
    // The coupons an earlier request issued for the order, found stored; none
    // when none is (or the order has no uuid): the server is to be asked.
    std::vector<CouponDto> issuedBefore(const OrderDto& order);
    // The store server's issue alone: what it issued, not yet stored.
    // RemoteCouponException when it refused, CouponIssueOutcomeUnknownException
    // when its answer was lost.
    std::vector<ResponseCouponDto> requestNewCoupons(const OrderDto& order, const std::optional<CustomerDto>& member);
    // After an answer was lost: the coupons the request issued, found stored;
    // CouponIssueOutcomeUnknownException again when none is.
    std::vector<CouponDto> issuedDespiteLostAnswer(const OrderDto& order);
    // Stores coupons the store server issued; IssuedCouponsNotStoredException
    // (carrying them again) when they cannot be stored. Storing them twice
    // keeps one copy of each.
    std::vector<CouponDto> storeIssuedCoupons(const std::vector<ResponseCouponDto>& issued);

    static std::vector<RequestMakeCouponProduct> getListProductDataJson(const Cart& cart);

private:
    // The coupons stored for the order; CouponIssueOutcomeUnknownException
    // when they cannot be read, as whether the server issued them is unknown.
    std::vector<CouponDto> issuedFor(const std::string& orderUuid);

    std::shared_ptr<RemoteCouponRepository> remote_;
    std::shared_ptr<LocalCouponRepository> coupons_;
    std::shared_ptr<ConnectionCheck> connection_;
};

}  // namespace pos
