#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/register/pos_service.h"
#include "application/sale/cart_items_utilities.h"
#include "application/unsettled_writes.h"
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

    // `unsettled`: where a hold or restore of unknown outcome is kept until a
    // look-up settles it (one of this service's own without it).
    ReservedService(Repositories repositories, std::shared_ptr<PosService> registers,
                    std::shared_ptr<const Clock> clock, std::shared_ptr<UnsettledWrites> unsettled = nullptr)
        : repositories_(std::move(repositories)),
          registers_(std::move(registers)),
          clock_(std::move(clock)),
          unsettled_(unsettled ? std::move(unsettled) : std::make_shared<UnsettledWrites>()) {}

    // The kinds under which a hold and a restore of unknown outcome are kept.
    static constexpr const char* kUnsettledHoldKind = "hold";
    static constexpr const char* kUnsettledRestoreKind = "restore";

    // A hold of unknown outcome, kept by the register: its key and the cart
    // it was for (the cashier's and member's rows read again).
    struct KeptHold {
        std::string key;
        ReservedData cart;
    };

    // Holds the cart for the register: its header, product rows and coupon
    // rows, all stored or none. False for an empty cart (nothing written); a
    // failure is logged and thrown (a database failure as DatabaseError) with
    // nothing stored; the caller's cart is untouched.
    //
    // `key` (a new one when empty) goes with the header: a key already held
    // holds nothing more, and a lost answer is settled by looking the key up;
    // WriteOutcomeUnknownException when that fails too: the hold is then kept
    // with the register's unsettled writes until a call for its key answers.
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
    // unknown, RestoreOutcomeUnknownException with the cart read, kept with
    // the register's unsettled writes until settleRestore tells.
    ReservedData getReservedData(const AlsoRead& alsoRead = {});
    // Whether the restore of held cart `heldId` took it away (it is no longer
    // stored), and the kept restore is forgotten; WriteOutcomeUnknownException
    // when that cannot be read (it stays kept).
    bool settleRestore(int64_t heldId);
    // Whether the hold of `key` was stored, and the kept hold is forgotten;
    // WriteOutcomeUnknownException when that cannot be read (it stays kept).
    bool settleHold(const std::string& key);

    // The hold and the restore kept unsettled, by this run or one before it;
    // none without one. Their cashier and member are read again by id (a
    // cashier that cannot be read keeps only its id and name, a member that is
    // gone is none); UnreadableStoredCartError when the kept cart does not read.
    std::optional<KeptHold> keptHold();
    std::optional<ReservedData> keptRestore();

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
    Json keptForm(const ReservedData& cart) const;
    ReservedData fromKeptForm(const Json& kept);

    Repositories repositories_;
    std::shared_ptr<PosService> registers_;
    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<UnsettledWrites> unsettled_;
};

}  // namespace pos
