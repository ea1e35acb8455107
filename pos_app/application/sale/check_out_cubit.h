#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/auth/auth_service.h"
#include "application/auth/user_service.h"
#include "application/background_calls.h"
#include "application/catalog/product_service.h"
#include "application/catalog/strategy_product_service.h"
#include "application/register/pos_service.h"
#include "application/sale/apply_coupon_service.h"
#include "application/sale/cart_items_service.h"
#include "application/sale/check_out_service.h"
#include "application/sale/check_out_state.h"
#include "application/sale/reserved_service.h"
#include "application/sale/scan_barcode_service.h"
#include "application/unsettled_writes.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/repositories/local_reserved_repository.h"
#include "platform/clock.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The checkout page's one owner of the sale being rung up.
//
// Every operation runs on the holder's own queue, one at a time in the order
// it arrives: a scan that comes while a member change, a coupon check or a
// lookup still waits for the database runs after it, on the cart it left.
// Views render the state and send operations; they hand no cart back. Rows
// are edited by the row the cashier saw: it is looked up in the cart when the
// edit runs (a product row by its product, a coupon row by its coupon), and a
// row that is gone changes nothing.
//
// A failure ends its operation with a new `outcome` holding its
// checkOutFailureMessage and no loading; the page shows it once. The cart,
// member and cashier stay.
//
// The page keeps the scan area's focus and gives the cashier change its wait
// (a timer on the UI loop), so the holder knows no window. Operations return
// at once; their results come back on the UI loop.
class CheckOutCubit : public StateHolder<CheckOutState> {
public:
    // What the workers' jobs use; no holder of the UI among them.
    struct Services {
        std::shared_ptr<CheckOutService> checkOut;
        std::shared_ptr<UserService> users;
        std::shared_ptr<ScanBarcodeService> scans;
        std::shared_ptr<PosService> registers;
        std::shared_ptr<LocalReservedRepository> heldCarts;
        std::shared_ptr<ApplyCouponService> coupons;
        std::shared_ptr<CartItemsService> cart;
        std::shared_ptr<StrategyProductService> negotiatedPrices;
        std::shared_ptr<AuthService> auth;
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<ReservedService> reserved;
        // Where a cashier change of unknown outcome is kept (none: this holder's own).
        std::shared_ptr<UnsettledWrites> unsettled{};
        // The products picked in the finder, read again.
        std::shared_ptr<ProductService> products{};
    };
    // Runs `then` on the UI loop once `wait` has passed (the page's timer).
    using Delay = std::function<void(std::chrono::milliseconds wait, std::function<void()> then)>;

    static constexpr std::chrono::milliseconds kCashierChangeWait{1000};

    CheckOutCubit(Services services, BackgroundCalls calls, Delay delay);

    // Start-up: the register, the cashier on it and whether it holds a cart.
    // What could not be read stays absent and the failure is shown; without a
    // cashier (none recorded, or unreadable) NoCashierException is shown and
    // holding and paying are refused until a staff card is scanned. A sale
    // kept unsettled from before a restart becomes the page's unsettled sale
    // (PaymentOutcomeUnknownException, told over a failed read), its rows,
    // member and cashier shown as kept (its cashier where the register's
    // could not be read): nothing changes before the check-out press looks it
    // up; found stored, its receipt is printed as after a payment; not
    // stored, the payment of its cart opens. One kept without its rows:
    // KeptSaleNotStoredException says to ring it again.
    //
    // A hold or restore kept unsettled (by an earlier page or run) is looked
    // up first, on the worker. A hold found stored leaves the page empty and
    // `reserved`; not stored, its cart is shown again. A restore that took
    // the held cart shows it; one that did not leaves it held (`reserved`).
    // Either is told (KeptHoldSettledException, KeptRestoreSettledException).
    // Still unknown, the cart is shown and waits for its look-up as after a
    // press whose outcome was unknown.
    void init();

    // A scanned or typed code, trimmed: empty does nothing; 17 characters is
    // a coupon; any other goes to the scan dispatch and becomes a product
    // row, a member or a cashier change. A failed lookup shows its message.
    void handleScannedBarcode(const std::string& scanned);
    // A product row (id -1, quantity 1) at the top of the cart: at the price
    // the cashier set for the product when a changed-price row of it is in
    // the cart, else at the member's negotiated price when there is one; the
    // coupons of cheaper rows that fit it move onto it. A negotiated-price
    // row of the member is also announced (`strategyItems`).
    void addCartItem(const CartItem& row);
    // The member of the sale; rows of products the member has a negotiated
    // price for become negotiated-price rows. Counts a `customerChanges`.
    void changeCustomer(const CustomerDto& member);
    // The scanned staff member logs in after kCashierChangeWait and becomes
    // the cashier (a `cashierChanges` more); loading meanwhile.
    void changeCashier(const UserDto& staff);
    // A 17-character coupon code onto the row that gains most from it. The
    // rest of the state stays as it is (held-cart flag, register, notices).
    void addCouponByBarcode(const std::string& code);
    // The products of `ids`, picked in a finder, read again so that they are
    // priced as they stand now, then added behind the operations asked for
    // meanwhile (a scan made while they are read goes in first), as new plain
    // rows in the order picked: each goes to the top, so the last picked ends
    // up first. Products no longer on sale are left out; when none is left
    // nothing changes; a failed read is shown as the operations' failures
    // are. With a member, rows of the member's negotiated prices become
    // negotiated-price rows and are announced. No coupon moves.
    void addPickedProducts(const std::vector<int64_t>& ids);

    // Notices of negotiated prices: the member's negotiated-price rows, one per product.
    void checkStrategyProducts();
    void clearStrategyItem();
    void clearNegotiation();

    // Puts the sale aside for this register. Only a held cart clears the page
    // (the cashier stays) and sets `reserved`; a cart that was not held stays
    // as it was with the failure shown (NothingToHoldException,
    // CartNotHeldException, or the register's read failing). Loading from the
    // start; needs a cashier.
    void saveReserved();
    // Brings the register's newest held cart back in place of the sale: its
    // rows, member and cashier; `reserved` false. Rows of products the member
    // has a negotiated price for (and no price set by the cashier) become
    // negotiated-price rows at today's price and are announced. Without a
    // held cart, or when it cannot be read, the sale stays and the failure is
    // shown.
    void getReserved();

    // An empty sale without a member; cashier, register and held-cart flag stay.
    void clearCheckOutInfo();
    // The gross profit of the current cart, a whole percent (0 when empty).
    int64_t profitPercentage() const;
    // A copy of the current rows.
    Cart clonedItems() const { return state().cartItems; }

    // A coupon row alone, or a product row with its coupon rows.
    void removeCartItem(const CartItem& shown);
    // The row takes the quantity of `shown`; 0 or less changes nothing.
    void updateQuantity(const CartItem& shown);
    // Every row of the product takes the staff discount of `changed`, each
    // keeping its quantity and place: a changed-price row, a plain row when
    // the discount is 0 or none, or a negotiated-price row when the price
    // lands on the member's negotiated price.
    // Nothing changes when the row of `changed` is no longer in the cart.
    void updateItemAndItsRelated(const CartItem& changed);
    // Every row of the price's product becomes a negotiated-price row without
    // staff discount; `newNegotiation` becomes the price as a contract line.
    void updatePriceNegotiation(const StrategyProductDto& price, const std::string& productShortName);

    // Asks for the payment of the cart and gives its number. Once the
    // operations before it have ended the payment opens (`payment.open`) and
    // every later operation waits until it ends; `payment.answered` reaches
    // the number when it opened or was refused. Without a cashier nothing
    // opens and NoCashierException is shown.
    // With an unsettled payment of the cart the sale is looked up first: not
    // stored, the payment opens; stored, it opens on the stored sale
    // (`payment.stored`), whose steps are to run; still unknown, nothing
    // opens and the failure is shown.
    //
    // While a payment is unsettled, every operation that would change the
    // sale (scans, rows, member, cashier, hold, restore, clear) is refused
    // with PaymentOutcomeUnknownException: a sale that may be stored is
    // neither changed nor let go before it is settled.
    unsigned startPayment();
    // A payment holds the cart.
    bool paymentRunning() const { return state().payment.open; }
    // The open payment's outcome became unknown (`order` is what settles
    // it), or a look-up settled it (none). Kept with the cart when the
    // payment ends. Without an open payment nothing changes.
    void paymentUnsettled(std::shared_ptr<const OrderDto> order);
    // Ends the payment and lets the waiting operations run: paid, the next
    // sale starts empty with `finished` set; not paid, the cart stays as it
    // was. A payment asked for and not open yet never opens: whoever asked
    // for it has given it up.
    void endPayment(bool paid);
    // What a payment's dialog works through: it may outlive this holder,
    // and finds the reference expired then.
    std::weak_ptr<CheckOutCubit> reference() const { return self_; }
    // A payment, hold or restore of this sale is of unknown outcome: the
    // sale is neither left nor paid nor held again before it is settled.
    bool writeUnsettled() const { return state().unsettledSale || pendingHold_ || pendingRestore_; }
    // Says so on the page (CheckOutUnsettledException) when the cashier tries to leave.
    void refuseLeaving();
    // The sale was paid: the next one starts empty with `finished` set; the
    // cashier, register and held-cart flag stay. Ends an open payment paid.
    void finishCheckOutProcess();

private:
    using Handle = OperationQueue::Handle;
    struct Scanned;

    void run(const char* name, std::function<void(const Handle&)> start);
    // An operation without a wait: `work` publishes and the operation ends.
    void runNow(const char* name, std::function<void()> work);
    void fail(const char* name, std::exception_ptr error);
    // Every state keeps the count of payments answered: it only grows.
    void publish(CheckOutState next);
    CheckOutState copy() const { return state(); }

    // The row to insert for a new product row (on the worker).
    static CartItem chooseRow(const Services& s, const CartItem& row, const Cart& cart,
                              const std::shared_ptr<const CustomerDto>& member);
    void insertRow(const CartItem& chosen);
    void addAllCartItem(const Cart& rows);
    void publishMember(Cart cart, std::shared_ptr<const CustomerDto> member);
    void cashierChangeSteps(const Handle& op, const UserDto& staff);
    // Opens the payment asked for as `asked`, unless it was given up meanwhile.
    void openPayment(const Handle& op, unsigned asked, std::shared_ptr<const OrderDto> stored);
    // The payment asked for as `asked` does not open: `next` tells why.
    void refusePayment(const Handle& op, unsigned asked, CheckOutState next);
    // Ends the open payment, if one is: paid or with the cart as it was.
    void closePayment(bool paid);
    // What a look-up of a kept write told.
    enum class Told { yes, no, unknown };
    template <typename LookUp>
    static Told lookUp(LookUp look);
    // A sale kept unsettled by an earlier run: its cart waits on the page
    // for the check-out press that settles it; `tell` says so.
    void takeUpKeptSale(CheckOutState& next, CheckOutService::KeptSale kept,
                        const std::function<void(std::exception_ptr)>& tell);
    // A hold or restore kept unsettled by an earlier page or run, as its
    // look-up at start-up told; `tell` puts its notice on the page.
    void takeUpKeptHold(CheckOutState& next, ReservedService::KeptHold kept, Told told,
                        const std::function<void(std::exception_ptr)>& tell);
    void takeUpKeptRestore(CheckOutState& next, ReservedData kept, Told told,
                           const std::function<void(std::exception_ptr)>& tell);

    // A hold whose outcome is unknown: its key, with the cart and member it
    // was for.
    struct PendingHold {
        std::string key;
        Cart rows;
        std::shared_ptr<const CustomerDto> member;
    };

    Services services_;
    BackgroundCalls calls_;
    Delay delay_;
    std::optional<PendingHold> pendingHold_;
    // A restore whose outcome is unknown, with the cart it read.
    std::optional<ReservedData> pendingRestore_;
    // The open payment's operation: it ends with the payment.
    std::optional<Handle> payment_;
    // Payments asked for, and those of them given up (endPayment).
    unsigned paymentsAsked_ = 0;
    unsigned paymentsGivenUp_ = 0;
    // Shares nothing: only its weak copies, which expire with this holder.
    std::shared_ptr<CheckOutCubit> self_{this, [](CheckOutCubit*) {}};
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
