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
    bool saveReservedData(const UserDto& cashier, const std::optional<CustomerDto>& member, const Cart& cart,
                          const std::optional<PosDto>& pos);

    // The register's newest held cart, deleted once everything of it was
    // read and `prepare` (the caller's own work on it, such as pricing it for
    // its member) has ended. NotFoundReservedException without one,
    // NotFoundUserById when its cashier is gone; any other failure to read it
    // or to prepare it (a deleted member only comes back as none) also leaves
    // it stored and reaches the caller.
    ReservedData getReservedData(const std::function<void(ReservedData&)>& prepare = {});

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
