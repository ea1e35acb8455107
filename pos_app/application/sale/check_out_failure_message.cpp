/*
 * Turns a failure held in an exception_ptr into the catalog text for the screen. The functions
 * outside the unnamed namespace serve separate moments: an operation of the page, the coupon check
 * before a payment, and the payment itself. They test for one exception type after another and the
 * first match wins, so the order of the tests is part of the result. Where the text needs data
 * from the exception, a callback fills a local string while the exception is at hand. A kind that
 * no test names ends in general_error_message.
 */
#include "application/sale/check_out_failure_message.h"

#include "application/sale/barcode_format_exception.h"
#include "application/sale/cart_not_held_exception.h"
#include "application/sale/no_cashier_exception.h"
#include "domain/core/coupon_exceptions.h"
#include "domain/core/coupon_validation_exceptions.h"
#include "domain/core/database_error.h"
#include "domain/core/failure_kind.h"
#include "domain/core/payment_exceptions.h"
#include "domain/core/reserved_exceptions.h"
#include "domain/core/user_exceptions.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "domain/dtos/product_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/repositories/customer_exceptions.h"
#include "domain/repositories/product_exceptions.h"
#include "domain/repositories/remote_coupon_exception.h"
#include "domain/utils/currency.h"
#include "generated/s.h"

namespace pos {
namespace {

// Sorts a refusal by its dynamic type: the pointer form of dynamic_cast gives null on a mismatch
// instead of throwing. It also matches subclasses, so a subclass that needs its own text must be
// tested above its base.
std::string couponMessage(const CouponException& refusal) {
    const S& s = S::current();
    if (dynamic_cast<const NotApplyForOrderException*>(&refusal)) return s.check_out_coupon_err_pos_011();
    if (dynamic_cast<const ExpiredCouponException*>(&refusal)) return s.check_out_coupon_err_pos_013();
    if (dynamic_cast<const NotDayOfWeekToUseCouponException*>(&refusal) ||
        dynamic_cast<const TimeIsSoonerCouponException*>(&refusal)) {
        return s.check_out_coupon_err_pos_014();
    }
    if (dynamic_cast<const NotApplyForCurrentStoreException*>(&refusal) ||
        dynamic_cast<const NotFoundCouponInDatabaseException*>(&refusal)) {
        return s.check_out_coupon_err_pos_016();
    }
    // These three kinds share one text, so the cashier cannot tell from the message which of them
    // refused the coupon.
    if (dynamic_cast<const EnableToUseMultipleApplyCouponForThisOrder*>(&refusal) ||
        dynamic_cast<const NotMultipleTargetCouponException*>(&refusal) ||
        dynamic_cast<const CouponIsAlreadyInTheCart*>(&refusal)) {
        return s.check_out_coupon_err_pos_012();
    }
    if (const auto* off = dynamic_cast<const CouponIsDeActiveException*>(&refusal)) {
        return s.check_out_coupon_err_pos_018(off->coupon.name());
    }
    if (dynamic_cast<const CouponIsUsedException*>(&refusal)) return s.check_out_coupon_err_pos_018(std::string());
    if (const auto* negotiated = dynamic_cast<const ApplyForStrategyItemException*>(&refusal)) {
        // A refusal without a row, a row without a product and a product without name14RM all lead
        // to an empty name. The conditional yields a temporary, which the const reference keeps
        // alive until the text is built.
        const auto& product = negotiated->row ? negotiated->row->product() : nullptr;
        return s.check_out_coupon_err_pos_025(product ? product->name14RM.value_or("") : std::string());
    }
    return s.general_error_message();
}

}  // namespace

std::string checkOutFailureMessage(const std::exception_ptr& error) {
    const S& s = S::current();
    // A null pointer holds no exception to test, so it is answered before the kinds are asked.
    if (!error) return s.error();
    if (isFailureOf<NotFoundUserByBarCodeException>(error)) return s.err_pos_005();
    if (isFailureOf<UserBlockAuthenticationException>(error)) return s.err_pos_003();
    if (isFailureOf<BarcodeFormatException>(error)) return s.err_pos_004();
    if (isFailureOf<NotFoundCustomerByCodeException>(error) || isFailureOf<NotFoundCustomerByBarcodeException>(error))
        return s.err_pos_006();
    if (isFailureOf<NotFoundProductException>(error)) return s.err_pos_007();
    if (isFailureOf<NoCashierException>(error)) return s.openingProcess_enter_or_scan();
    if (isFailureOf<NothingToHoldException>(error)) return s.err_pos_010();
    if (isFailureOf<CheckOutUnsettledException>(error)) return s.err_checkout_unsettled();
    if (isFailureOf<PaymentOutcomeUnknownException>(error)) return s.payment_error_dialog_outcome_unknown();
    std::string message;
    // The bill is formatted inside the callback, where the kept order can be read; an order
    // without finalBillRM is shown as an amount of 0.
    if (onFailureOf<KeptSaleNotStoredException>(error, [&](const auto& kept) {
            message = s.checkout_kept_sale_not_stored(FormatMoneyInt::formatMoney(kept.order.finalBillRM.value_or(0)));
        }))
        return message;
    if (onFailureOf<KeptHoldSettledException>(error, [&](const auto& kept) {
            message = kept.stored ? s.checkout_kept_hold_stored() : s.checkout_kept_hold_not_stored();
        }))
        return message;
    if (onFailureOf<KeptRestoreSettledException>(error, [&](const auto& kept) {
            message = kept.taken ? s.checkout_kept_restore_taken() : s.checkout_kept_restore_still_held();
        }))
        return message;
    // One test takes the whole CouponException family and couponMessage tells its members apart. A
    // refusal it does not list gets the general text there and does not go on to the tests below.
    if (onFailureOf<CouponException>(error, [&message](const auto& refusal) { message = couponMessage(refusal); }))
        return message;
    // Asked before DatabaseError, so a failure that is both kinds is told as an unknown outcome
    // and not as a plain database failure.
    if (isFailureOf<WriteOutcomeUnknownException>(error)) return s.err_com_outcome_unknown();
    if (isFailureOf<DatabaseError>(error)) return s.err_com_007();
    return s.general_error_message();
}

std::string couponCheckFailureMessage(const std::exception_ptr& error) {
    const S& s = S::current();
    if (isFailureOf<CannotValidateCouponBecauseNoInternetException>(error))
        return s.check_out_coupon_err_pos_no_internet_to_validate_coupon();
    // The general text stands unless the callback below replaces it, which is why the result of
    // onFailureOf is not looked at.
    std::string message = s.general_error_message();
    onFailureOf<InvalidListCouponFromResponseException>(error, [&](const auto& refused) {
        std::string names;
        for (const auto& row : refused.coupons) {
            const auto* coupon = row->asCouponCartItem();
            if (!coupon) continue;
            // The line break goes in front of a name once there is text before it: coupons A and B
            // give "A\nB", a single coupon A gives "A" with no break at either end.
            if (!names.empty()) names += "\n";
            names += coupon->coupon()->name();
        }
        message = s.check_out_coupon_err_pos_invalid_coupons(names);
    });
    return message;
}

// Kept apart from checkOutFailureMessage because the same kind can need other words here: a
// RemoteCouponException gets the general text there and a text of its own here. Of the coupon
// refusals just CouponIsUsedException is named; the others fall to the general text.
std::string paymentFailureMessage(const std::exception_ptr& error) {
    const S& s = S::current();
    if (isFailureOf<PaymentFailureException>(error)) return s.payment_error_dialog_processing_payment();
    if (isFailureOf<PaymentOutcomeUnknownException>(error)) return s.payment_error_dialog_outcome_unknown();
    if (isFailureOf<RemoteCouponException>(error))
        return s.payment_error_dialog_remote_make_coupon_request() + s.general_error_message();
    if (isFailureOf<CouponIsUsedException>(error)) return s.check_out_coupon_err_pos_018(std::string());
    if (isFailureOf<DatabaseError>(error)) return s.err_com_007();
    return s.general_error_message();
}

}  // namespace pos
