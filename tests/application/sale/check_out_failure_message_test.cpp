/*
 * Checks the three functions that turn a caught failure into the text a cashier reads: one for
 * adding to the cart and starting a sale, one for checking coupons, one for paying. Each test
 * walks a table of exception pointers and compares the whole text with the English catalog's, so a
 * change of one word or one space shows. The same exception can read differently in each function,
 * and a null pointer has its own text in the first. Raw exception texts such as SQL are put in on
 * purpose, to show that they do not reach the screen.
 */
#include "application/sale/check_out_failure_message.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/sale/barcode_format_exception.h"
#include "application/sale/no_cashier_exception.h"
#include "domain/core/coupon_exceptions.h"
#include "domain/core/coupon_validation_exceptions.h"
#include "domain/core/database_error.h"
#include "domain/core/payment_exceptions.h"
#include "domain/core/user_exceptions.h"
#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/repositories/customer_exceptions.h"
#include "domain/repositories/product_exceptions.h"
#include "domain/repositories/remote_coupon_exception.h"
#include "generated/s.h"
#include "support/message_state.h"

namespace pos {
namespace {

// The catalog is loaded through a static call and so outlives a single test; the fixture loads it
// before each test and resets it afterwards. TearDown runs even when an assertion has ended the
// test early.
class CheckOutFailureMessageTest : public ::testing::Test {
protected:
    // English is loaded, yet several coupon texts expected below are Vietnamese: they stand like
    // that in the loaded catalog and must be compared as they are.
    void SetUp() override { S::load(Locale{"en", {}, {}}); }
    void TearDown() override { test::MessageState::reset(); }
};

// Sets the one field that the messages take from a coupon; the rest keeps its defaults, which the
// expected texts do not depend on.
CouponDto couponNamed(const std::string& name) {
    CouponDto coupon;
    coupon.nameRM = name;
    return coupon;
}

// The product is filled while it is still held as non-const and then handed to a const row. Its
// name14RM is the name that the message about a negotiated row must end with.
CartItem negotiatedRowOf(const std::string& name14) {
    auto product = std::make_shared<ProductDto>();
    product->name14RM = name14;
    return std::make_shared<const CartItemDto>(product);
}

TEST_F(CheckOutFailureMessageTest, EachKindShowsItsCatalogTextNeverItsOwn) {
    // The pointer is typed as exception_ptr because the functions under test take a failure in the
    // form a catch block hands on; the kind is used just to label a failed row.
    struct Case {
        const char* kind;
        std::exception_ptr error;
        std::string message;
    };
    // make_exception_ptr keeps the concrete type named in each row, and the type is what picks the
    // text. Two kinds may share a text, as both unknown member codes do. Where a coupon's name
    // leads the text, a failure without a coupon leaves it empty, so the expected text begins with
    // a blank. Likewise a null row leaves the product text ending in a blank.
    const std::vector<Case> cases = {
        {"no failure", nullptr, "Error"},
        {"staff card unknown", std::make_exception_ptr(NotFoundUserByBarCodeException("raw text")),
         "Employee code does not exist"},
        {"staff blocked", std::make_exception_ptr(UserBlockAuthenticationException("raw text")),
         "Employee account is locked"},
        {"length of no code", std::make_exception_ptr(BarcodeFormatException()), "Barcode does not exist"},
        {"member card unknown", std::make_exception_ptr(NotFoundCustomerByBarcodeException()),
         "Customer code does not exist"},
        {"member code unknown", std::make_exception_ptr(NotFoundCustomerByCodeException()),
         "Customer code does not exist"},
        {"product unknown", std::make_exception_ptr(NotFoundProductException()), "Product code does not exist"},
        {"no cashier", std::make_exception_ptr(NoCashierException()), "Enter or scan the employee code"},
        {"statement refused", std::make_exception_ptr(DatabaseError("relation does not exist", "42P01")),
         "An unspecified error occurred on the server side"},
        {"connection lost", std::make_exception_ptr(DatabaseConnectionLostError("server closed")),
         "An unspecified error occurred on the server side"},
        {"coupon for no row", std::make_exception_ptr(NotApplyForOrderException()),
         "Coupon không thể áp dụng cho đơn hàng này"},
        {"coupon expired", std::make_exception_ptr(ExpiredCouponException()), "Coupon hết hạn sử dụng"},
        {"coupon weekday", std::make_exception_ptr(NotDayOfWeekToUseCouponException()), "Coupon chưa đến ngày sử dụng"},
        {"coupon too early", std::make_exception_ptr(TimeIsSoonerCouponException()), "Coupon chưa đến ngày sử dụng"},
        {"coupon of another store", std::make_exception_ptr(NotApplyForCurrentStoreException()),
         "Mã coupon không tồn tại"},
        {"coupon unknown", std::make_exception_ptr(NotFoundCouponInDatabaseException()), "Mã coupon không tồn tại"},
        {"coupon single use", std::make_exception_ptr(EnableToUseMultipleApplyCouponForThisOrder()),
         "Không thể sử dụng đồng thời các coupon này "},
        {"coupon beside single use", std::make_exception_ptr(NotMultipleTargetCouponException()),
         "Không thể sử dụng đồng thời các coupon này "},
        {"coupon twice", std::make_exception_ptr(CouponIsAlreadyInTheCart()),
         "Không thể sử dụng đồng thời các coupon này "},
        {"coupon switched off", std::make_exception_ptr(CouponIsDeActiveException(couponNamed("春の10%"))),
         "春の10% Coupon has been already used"},
        {"coupon used", std::make_exception_ptr(CouponIsUsedException("raw text")), " Coupon has been already used"},
        {"coupon on negotiated row", std::make_exception_ptr(ApplyForStrategyItemException(negotiatedRowOf("緑茶"))),
         "Coupon không thể áp dụng cho sản phẩm 緑茶"},
        {"coupon on a row without name", std::make_exception_ptr(ApplyForStrategyItemException(nullptr)),
         "Coupon không thể áp dụng cho sản phẩm "},
        {"coupon kind without a row", std::make_exception_ptr(NetworkCouponException()), "Error occurred"},
        {"anything else", std::make_exception_ptr(std::runtime_error("SELECT * FROM secret")), "Error occurred"},
    };
    // EXPECT instead of ASSERT lets the loop go on after a wrong text, so one run reports each
    // kind that differs.
    for (const auto& c : cases) {
        EXPECT_EQ(checkOutFailureMessage(c.error), c.message) << c.kind;
    }
}

// Stands outside the tests because the coupon check and the payment both build their tables from
// it.
struct FailureCase {
    const char* kind;
    std::exception_ptr error;
    std::string message;
};

// Both rows of the list case are built with the same first argument, so the names alone tell them
// apart in the expected text.
CartItem couponRowNamed(const std::string& name) {
    return std::make_shared<const CouponCartItemDto>(1, std::make_shared<const CouponDto>(couponNamed(name)));
}

TEST_F(CheckOutFailureMessageTest, ACouponCheckSaysOfflineOrNamesTheCouponsOneALine) {
    // The names follow the heading in the order of the list, each after a line break and with none
    // at the end: two coupons give three lines. A server that could not be asked is kept apart
    // from a missing connection and gets the general text, as does a null pointer, for which
    // checkOutFailureMessage says "Error" instead.
    const FailureCase cases[] = {
        {"offline", std::make_exception_ptr(CannotValidateCouponBecauseNoInternetException()),
         "No internet to validate coupon"},
        {"two used",
         std::make_exception_ptr(
             InvalidListCouponFromResponseException({couponRowNamed("春の10%"), couponRowNamed("500円引き")})),
         "Invalid coupons:\n春の10%\n500円引き"},
        {"the server could not be asked", std::make_exception_ptr(NetworkCouponException()), "Error occurred"},
        {"anything else", std::make_exception_ptr(std::runtime_error("connect: refused")), "Error occurred"},
        {"none", nullptr, "Error occurred"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(couponCheckFailureMessage(c.error), c.message) << c.kind;
    }
}

TEST_F(CheckOutFailureMessageTest, APaymentFailureIsToldByItsKindNeverByItsText) {
    // Coupons issued but not stored fall to the general text and not to the payment text, so the
    // cashier is not told that the payment itself failed. Both failures of issuing a coupon read
    // alike, whether the request was refused or its answer was lost. The database row carries a
    // table name in its text to show that it is left out.
    const FailureCase cases[] = {
        {"nothing stored", std::make_exception_ptr(PaymentFailureException()),
         "There is problem while processing payment"},
        {"not sent", std::make_exception_ptr(SendRemoteOrderRequestFailure()),
         "There is problem while processing payment"},
        {"issue refused", std::make_exception_ptr(RemoteCouponException()),
         "Remote make coupon request: Error occurred"},
        {"issue answer lost", std::make_exception_ptr(CouponIssueOutcomeUnknownException()),
         "Remote make coupon request: Error occurred"},
        {"coupon used meanwhile", std::make_exception_ptr(CouponIsUsedException()), " Coupon has been already used"},
        {"database", std::make_exception_ptr(DatabaseError("relation \"orders\" does not exist")),
         "An unspecified error occurred on the server side"},
        {"issued, not stored", std::make_exception_ptr(IssuedCouponsNotStoredException({})), "Error occurred"},
        {"anything else", std::make_exception_ptr(std::runtime_error("SELECT * FROM secret")), "Error occurred"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paymentFailureMessage(c.error), c.message) << c.kind;
    }
}

}  // namespace
}  // namespace pos
