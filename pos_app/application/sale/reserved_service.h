#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/register/pos_service.h"
#include "application/sale/cart_items_utilities.h"
#include "domain/core/date_time.h"
#include "domain/core/json.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/pos_dto.h"
#include "domain/dtos/reserved_dto.h"
#include "domain/dtos/user_dto.h"
#include "domain/repositories/local_customer_repository.h"
#include "domain/repositories/local_reserved_coupon_link_repository.h"
#include "domain/repositories/local_reserved_product_link_repository.h"
#include "domain/repositories/local_reserved_repository.h"
#include "domain/repositories/local_user_repository.h"
#include "domain/repositories/transaction_runner.h"
#include "platform/clock.h"

namespace pos {

// A held cart brought back.
struct ReservedData {
    UserDto cashier;
    std::optional<CustomerDto> member;
    Cart rows;
    int64_t heldId = -1;  // the header it was read from
};

// A restore whose answer was lost and could not be looked up: the held cart
// may be gone. `restored` is what was read; settleRestore of its `heldId`
// tells whether to take it up.
class RestoreOutcomeUnknownException : public WriteOutcomeUnknownException {
public:
    explicit RestoreOutcomeUnknownException(ReservedData restored)
        : WriteOutcomeUnknownException(std::to_string(restored.heldId)), restored_(std::move(restored)) {}
    const ReservedData& restored() const { return restored_; }

private:
    ReservedData restored_;
};

// Held carts: a sale put aside, stored for the register, and brought back
// later (the newest first) as product and coupon rows.
class ReservedService : public CartItemsUtilities {
public:
    struct Repositories {
        std::shared_ptr<LocalReservedRepository> held;
        std::shared_ptr<LocalReservedProductLinkRepository> productRows;
        std::shared_ptr<LocalReservedCouponLinkRepository> couponRows;
        std::shared_ptr<LocalUserRepository> users;
        std::shared_ptr<LocalCustomerRepository> customers;
        std::shared_ptr<TransactionRunner> transactions;
    };

    ReservedService(Repositories repositories, std::shared_ptr<PosService> registers,
                    std::shared_ptr<const Clock> clock)
        : repositories_(std::move(repositories)), registers_(std::move(registers)), clock_(std::move(clock)) {}

    // Holds the cart for the register: its header, product rows and coupon
    // rows, all stored or none. False for an empty cart (nothing written); a
    // failure is logged and thrown (a database failure as DatabaseError) with
    // nothing stored; the caller's cart is untouched.
    //
    // `key` (a new one when empty) goes with the header: a key already held
    // holds nothing more, and a lost answer is settled by looking the key up;
    // WriteOutcomeUnknownException when that fails too.
    bool saveReservedData(const UserDto& cashier, const std::optional<CustomerDto>& member, const Cart& cart,
                          const std::optional<PosDto>& pos, const std::string& key = {});

    // What a restore reads besides the held cart, in the restore's own
    // transaction (the member's prices of today); it may change the rows.
    using AlsoRead = std::function<void(ReservedData&)>;

    // The register's newest held cart, read whole (with `alsoRead`) and
    // deleted in one transaction: a restore that fails leaves it held.
    // NotFoundReservedException without one, NotFoundUserById when its
    // cashier is gone. A lost answer is settled by whether the held cart is
    // still stored: gone, the cart read; there, DatabaseConnectionLostError;
    // unknown, RestoreOutcomeUnknownException with the cart read.
    ReservedData getReservedData(const AlsoRead& alsoRead = {});
    // Whether the restore of held cart `heldId` took it away (it is no longer
    // stored); WriteOutcomeUnknownException when that cannot be read.
    bool settleRestore(int64_t heldId);

    // NotFoundReservedException when the register holds no cart.
    ReservedDto getNewestReserved(const std::string& posId);
    // Deletes the held cart with its rows; a failure is only logged.
    void clear(const ReservedDto& reserved);

    // The held cart's rows from its joined product and coupon rows, in held
    // order and renumbered. Left out: products out of stock (0, negative or
    // unknown), coupons switched off or outside their usage period at `now`,
    // and coupon rows that no longer stand directly above the product row
    // they discount. A product row's quantity is at most the stock.
    static Cart restoredRows(const std::vector<Json>& productRows, const std::vector<Json>& couponRows,
                             const DateTime& now);

private:
    Repositories repositories_;
    std::shared_ptr<PosService> registers_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace pos
