#pragma once

#include <exception>
#include <string>

namespace pos {

// What the checkout page tells the cashier about a failure, chosen by its
// kind alone: a lookup's own message, a coupon's refusal, `err_com_007` for
// the database, and `general_error_message` for a kind without a message of
// its own. The failure's own text is for the debug log, never for the screen.
std::string checkOutFailureMessage(const std::exception_ptr& error);

// The coupon check before a payment: offline, the coupons the store server
// did not confirm (their names, one a line), else `general_error_message`.
std::string couponCheckFailureMessage(const std::exception_ptr& error);

// A cash payment that failed: a sale that was not stored, one that may be
// stored, a coupon of the cart used meanwhile, the store server's coupon
// issue, the database; else `general_error_message`.
std::string paymentFailureMessage(const std::exception_ptr& error);

}  // namespace pos
