/*
 * Runs the checkout page's cart, member, cashier, holds and payment as named operations that take
 * their turn in one queue. A typical operation copies what it needs from the state, lets the
 * background calls read or price it, and publishes a new state when the answer comes back. While a
 * sale, hold or restore may or may not be stored, run() refuses the operations that would change
 * the cart; the start-up, the next press of hold or restore, and the next payment look such a
 * write up. An opened payment keeps its operation unfinished until it is closed, so operations
 * queued behind it wait.
 */
#include "application/sale/check_out_cubit.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "application/sale/cart_not_held_exception.h"
#include "application/sale/check_out_failure_message.h"
#include "application/sale/find_can_apply_coupon.h"
#include "application/sale/no_cashier_exception.h"
#include "domain/core/database_error.h"
#include "domain/core/failure_kind.h"
#include "domain/core/payment_exceptions.h"
#include "domain/core/reserved_exceptions.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/changed_price_cart_item_dto.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/utils/code_length.h"
#include "domain/utils/japan_text/code_points.h"
#include "domain/utils/trim_white_space.h"
#include "platform/debug_log.h"
#include "platform/write_key.h"

namespace pos {
namespace {

// What the page says when the checkout has no cashier yet.
std::string noCashierMessage() { return checkOutFailureMessage(std::make_exception_ptr(NoCashierException())); }

std::optional<CustomerDto> memberOf(const std::shared_ptr<const CustomerDto>& member) {
    if (!member) return std::nullopt;
    return *member;
}

// The row of `cart` that is the row the cashier saw, wherever it stands now:
// a product row by its product (each row added has a product object of its
// own), a coupon row by its coupon's code (a code is in a cart once).
std::optional<std::size_t> findShown(const Cart& cart, const CartItemEntity& shown) {
    // Product rows are matched by the address of their product object, not by its code. The rows
    // rebuilt here for a new price pass the same object on, so a row is still found after it was
    // replaced, while a second row of the same product with its own object is not mistaken for it.
    const auto* shownCoupon = shown.asCouponCartItem();
    for (std::size_t i = 0; i < cart.size(); ++i) {
        const auto* coupon = cart[i]->asCouponCartItem();
        if (shownCoupon) {
            if (coupon && coupon->coupon()->code() == shownCoupon->coupon()->code()) return i;
        } else if (!coupon && cart[i]->product() == shown.product()) {
            return i;
        }
    }
    return std::nullopt;
}

// A negotiated-price row whose price is the member's.
bool isMembersNegotiatedRow(const CartItemEntity& row, const std::shared_ptr<const CustomerDto>& member) {
    // The customer code is compared as well as the kind, so a row priced for an earlier member
    // stops counting once another member is the cart's, and without a member no row counts.
    const auto* price = row.strategyProduct();
    return member && price && row.kind() == CartItemKind::strategy &&
           price->customerCode() == member->codeRM.value_or("");
}

// The member's negotiated-price rows to announce, the first of each product.
Cart noticesFor(const Cart& cart, const std::shared_ptr<const CustomerDto>& member) {
    // Cart order is kept and later rows of a product are skipped: rows with the product codes A,
    // B, A give the notices A, B.
    Cart notices;
    std::vector<std::string> codes;
    for (const auto& row : cart) {
        if (!isMembersNegotiatedRow(*row, member)) continue;
        const std::string& code = row->strategyProduct()->productCode();
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
        codes.push_back(code);
        notices.push_back(row);
    }
    return notices;
}

std::string rowsText(const Cart& rows) {
    std::string text;
    for (const auto& row : rows) text += "\n   " + row->toString();
    return text;
}

// The operations that leave the sale as it is: its start, the payment (which
// settles an unsettled one first), its end and the notices.
bool keepsTheSale(const std::string& name) {
    // The names must match those passed to run() letter for letter. A new operation that is not
    // listed here is refused while a write is unsettled, which is the careful default. Hold and
    // restore are not listed because they enter the queue directly and make their own checks.
    static const std::set<std::string> keeping = {
        "init", "payment", "finishCheckOutProcess", "checkStrategyProducts", "clearStrategyItem", "clearNegotiation"};
    return keeping.count(name) != 0;
}

}  // namespace

// What a scanned code turned out to be, ready for the UI loop.
struct CheckOutCubit::Scanned {
    // The repriced cart and its member travel together, so they can be published in one state and
    // the page does not show one without the other.
    struct Member {
        Cart cart;
        std::shared_ptr<const CustomerDto> member;
    };
    std::variant<std::monostate, CartItem, Member, UserDto> what;
};

CheckOutCubit::CheckOutCubit(Services services, BackgroundCalls calls, Delay delay)
    : StateHolder(CheckOutState{}), services_(std::move(services)), calls_(std::move(calls)), delay_(std::move(delay)) {
    // Without a delay the next step runs at once, inside the call. The record of unsettled writes
    // below is likewise filled in when none is given, because the cashier change dereferences it
    // without a test.
    if (!delay_) delay_ = [](std::chrono::milliseconds, const std::function<void()>& then) { then(); };
    if (!services_.unsettled) services_.unsettled = std::make_shared<UnsettledWrites>();
}

// The name is kept as a pointer until the operation has ended, so it has to be a string literal or
// live as long. An exception thrown by the start ends up in fail() under that name.
void CheckOutCubit::run(const char* name, std::function<void(const Handle&)> start) {
    operations_.enqueue(
        name,
        [this, name, start = std::move(start)](const Handle& op) {
            // Tested when the operation's turn comes, not when it is asked for: the operation
            // before it may be the one that left the sale unsettled.
            if (state().unsettledSale && !keepsTheSale(name)) {
                throw PaymentOutcomeUnknownException(*state().unsettledSale);
            }
            // A hold or restore that may be stored holds the cart as it is.
            if ((pendingHold_ || pendingRestore_) && !keepsTheSale(name)) throw CheckOutUnsettledException();
            start(op);
        },
        [this, name](std::exception_ptr error) { fail(name, error); });
}

// For work that needs no background call: it runs in full when its turn comes and the operation
// ends right after. If the work throws, done() is not reached and the failure path ends the
// operation instead.
void CheckOutCubit::runNow(const char* name, std::function<void()> work) {
    run(name, [work = std::move(work)](const Handle& op) {
        work();
        op.done();
    });
}

void CheckOutCubit::fail(const char* name, std::exception_ptr error) {
    debugLog()->error("{}: {}", name, describeFailure(error));
    // Only the payment's own operation runs while it is open: it ends with it.
    payment_.reset();
    publish(CheckOutState::failed(std::move(error), state()));
}

void CheckOutCubit::publish(CheckOutState next) {
    // The number of the last answered payment does not go back. Several states are built with a
    // fresh payment part, as in closePayment and getReserved; if 3 was published and the new state
    // holds 0, 3 is kept, so whoever waits for the answer to payment 3 still sees it.
    next.payment.answered = std::max(next.payment.answered, state().payment.answered);
    emit(std::move(next));
}

template <typename LookUp>
CheckOutCubit::Told CheckOutCubit::lookUp(LookUp look) {
    // An unknown outcome is an answer here, not an error. Other exceptions pass through to the
    // caller, which has to decide what they mean for the write being looked up.
    try {
        return look() ? Told::yes : Told::no;
    } catch (const WriteOutcomeUnknownException&) {
        return Told::unknown;
    }
}

// Reads everything the page needs in one background call, then merges it into the state on the way
// back. The kept writes are taken up in that second half, because they change the page's state and
// the pending members as well.
void CheckOutCubit::init() {
    struct Read {
        std::optional<PosDto> pos;
        std::optional<UserDto> cashier;
        bool reserved = false;
        std::optional<CheckOutService::KeptSale> keptSale;
        std::optional<ReservedService::KeptHold> keptHold;
        // Starts as unknown, as does the restore's: when the look-up fails for some other reason,
        // keep() notes the error and the write is still treated as unsettled instead of as settled
        // one way or the other.
        Told holdStored = Told::unknown;
        std::optional<ReservedData> keptRestore;
        Told restoreTook = Told::unknown;
        std::exception_ptr failure;
    };
    run("init", [this](const Handle& op) {
        CheckOutState loading = copy();
        loading.isLoading = true;
        publish(std::move(loading));
        calls_.run(
            [s = services_] {
                // Each read on its own: what could be read is shown, with the first failure.
                Read read;
                const auto keep = [&read](std::exception_ptr error) {
                    debugLog()->error("checkout start-up: {}", describeFailure(error));
                    if (!read.failure) read.failure = std::move(error);
                };
                try {
                    read.pos = s.registers->getCurrent();
                } catch (...) {
                    keep(std::current_exception());
                }
                try {
                    read.cashier = s.users->getCurrent();
                } catch (...) {
                    keep(std::current_exception());
                }
                // A hold or restore kept unsettled by an earlier page or run is
                // looked up once before the cashier can act.
                try {
                    read.keptHold = s.reserved->keptHold();
                    if (read.keptHold) {
                        read.holdStored = lookUp([&] { return s.reserved->settleHold(read.keptHold->key); });
                    }
                } catch (...) {
                    keep(std::current_exception());
                }
                try {
                    read.keptRestore = s.reserved->keptRestore();
                    if (read.keptRestore) {
                        read.restoreTook = lookUp([&] { return s.reserved->settleRestore(read.keptRestore->heldId); });
                    }
                } catch (...) {
                    keep(std::current_exception());
                }
                try {
                    // Held carts are looked up by the register's id, so without a register nothing
                    // is asked and the page starts as if no cart were held.
                    if (read.pos) read.reserved = s.heldCarts->get(read.pos->idRM).has_value();
                } catch (...) {
                    keep(std::current_exception());
                }
                try {
                    read.keptSale = s.checkOut->keptSale();
                } catch (...) {
                    keep(std::current_exception());
                }
                return read;
            },
            op.finish([this](Read read) {
                CheckOutState next = copy();
                next.isLoading = false;
                next.pos = read.pos ? std::make_shared<const PosDto>(std::move(*read.pos)) : nullptr;
                next.cashier = read.cashier ? std::make_shared<const UserDto>(std::move(*read.cashier)) : nullptr;
                next.reserved = read.reserved;
                std::exception_ptr told = read.failure;
                // A missing cashier is told when no read failed; otherwise the first failure is
                // the better explanation, since it may be the very reason the cashier is missing.
                if (!told && !next.cashier) told = std::make_exception_ptr(NoCashierException());
                // What a look-up settled is told over a failure of another read.
                const auto tell = [&told](std::exception_ptr notice) { told = std::move(notice); };
                // The order decides what the page ends up with: each of these can replace the cart
                // and the message set by the one before, so the sale comes last and its cart and
                // message win. A sale already marked unsettled in the state is not replaced by the
                // kept one.
                if (read.keptHold) takeUpKeptHold(next, std::move(*read.keptHold), read.holdStored, tell);
                if (read.keptRestore) takeUpKeptRestore(next, std::move(*read.keptRestore), read.restoreTook, tell);
                if (read.keptSale && !next.unsettledSale) takeUpKeptSale(next, std::move(*read.keptSale), tell);
                if (told) next.outcome = next.outcome.next(checkOutFailureMessage(told));
                publish(std::move(next));
            }),
            op.failure());
        // After the reads, while the page shows them: the first scan then finds
        // its look-up ready. Outside the operations, so it holds none of them
        // up; a scan's look-up queued meanwhile runs after it, as fast as a
        // later scan's. The member and staff cards' come next, behind any scan
        // queued while the product's was made ready.
        calls_.run([s = services_] { s.scans->warmProductLookUp(); },
                   [this] { calls_.post([s = services_] { s.scans->warmCardLookUps(); }); }, {});
    });
}

void CheckOutCubit::takeUpKeptSale(CheckOutState& next, CheckOutService::KeptSale kept,
                                   const std::function<void(std::exception_ptr)>& tell) {
    // Kept from before a restart: settled by the next check-out press.
    debugLog()->warn("checkout: sale {} of unknown outcome kept from before; it waits for a look-up",
                     kept.order.codeRM.value_or(""));
    // Its cart is shown as it was rung up, and stays until the sale is settled.
    if (!kept.order.cartItems().empty()) {
        next.cartItems = kept.order.cartItems();
        next.customer = kept.member ? std::make_shared<const CustomerDto>(std::move(*kept.member)) : nullptr;
        // Its cashier stands in where the register's could not be read.
        if (!next.cashier && kept.cashier) next.cashier = std::make_shared<const UserDto>(std::move(*kept.cashier));
    }
    // The exception is built from the order before the next line moves it into the state; the
    // other way round it would be built from a moved-from order.
    tell(std::make_exception_ptr(PaymentOutcomeUnknownException(kept.order)));
    next.unsettledSale = std::make_shared<const OrderDto>(std::move(kept.order));
}

// Each outcome leaves the page in a different position. A stored hold sets the held mark and
// leaves the cart alone, one that was not stored brings its cart back for normal work, and an
// unknown one brings the cart back but also sets pendingHold_, which blocks changes to it.
void CheckOutCubit::takeUpKeptHold(CheckOutState& next, ReservedService::KeptHold kept, Told told,
                                   const std::function<void(std::exception_ptr)>& tell) {
    const auto member = kept.cart.member ? std::make_shared<const CustomerDto>(*kept.cart.member) : nullptr;
    // Its cashier stands in where the register's could not be read, so the cart can be held again.
    if (told != Told::yes && !next.cashier) next.cashier = std::make_shared<const UserDto>(kept.cart.cashier);
    switch (told) {
        case Told::yes:
            debugLog()->warn("checkout: the kept hold {} was stored", kept.key);
            next.reserved = true;
            tell(std::make_exception_ptr(KeptHoldSettledException(true)));
            return;
        case Told::no:
            debugLog()->warn("checkout: the kept hold {} was not stored; its cart is shown again", kept.key);
            next.cartItems = std::move(kept.cart.rows);
            next.customer = member;
            tell(std::make_exception_ptr(KeptHoldSettledException(false)));
            return;
        case Told::unknown:
            // Shown and held as it is until the hold is pressed again.
            debugLog()->warn("checkout: the kept hold {} is still of unknown outcome", kept.key);
            next.cartItems = kept.cart.rows;
            next.customer = member;
            // The pending hold gets the same row and member pointers that the page now shows,
            // because saveReserved compares them with the state before it sends the key again; a
            // second copy of the member would count as another member. The rows are moved here,
            // after the state has taken its copy.
            pendingHold_ = PendingHold{kept.key, std::move(kept.cart.rows), member};
            tell(std::make_exception_ptr(WriteOutcomeUnknownException(kept.key)));
            return;
    }
}

void CheckOutCubit::takeUpKeptRestore(CheckOutState& next, ReservedData kept, Told told,
                                      const std::function<void(std::exception_ptr)>& tell) {
    // The restored cart brings its own cashier, member and rows, replacing what the start-up read.
    // It is shown both when the restore took the held cart and when that is unknown; in the second
    // case pendingRestore_ keeps the cart from being changed.
    const auto showCart = [&next, &kept] {
        next.cashier = std::make_shared<const UserDto>(kept.cashier);
        next.customer = kept.member ? std::make_shared<const CustomerDto>(*kept.member) : nullptr;
        next.cartItems = kept.rows;
        if (Cart notices = noticesFor(next.cartItems, next.customer); !notices.empty()) {
            next.strategyItems = std::move(notices);
        }
    };
    switch (told) {
        case Told::yes:
            debugLog()->warn("checkout: the kept restore of held cart {} took it; its cart is shown", kept.heldId);
            showCart();
            tell(std::make_exception_ptr(KeptRestoreSettledException(true)));
            return;
        case Told::no:
            debugLog()->warn("checkout: the kept restore of held cart {} left it held", kept.heldId);
            next.reserved = true;
            tell(std::make_exception_ptr(KeptRestoreSettledException(false)));
            return;
        case Told::unknown:
            debugLog()->warn("checkout: the kept restore of held cart {} is still of unknown outcome", kept.heldId);
            showCart();
            // Copied before the next line moves the record into the exception. The copy is what
            // the next press of restore looks up by its held id.
            pendingRestore_ = kept;
            tell(std::make_exception_ptr(RestoreOutcomeUnknownException(std::move(kept))));
            return;
    }
}

void CheckOutCubit::handleScannedBarcode(const std::string& scanned) {
    const std::string code(trimWhiteSpace(scanned));
    if (code.empty()) return;
    // Never the code itself: a staff card's code is the cashier's login.
    debugLog()->info("checkout: a scanned code is looked up");
    // Counted in characters, not bytes. The length alone decides: a code of exactly this length
    // goes to the coupons and is not tried as a product, member or staff card.
    if (CodePoints(code).count() == CodeLength::coupon) {
        addCouponByBarcode(code);
        return;
    }
    run("handleScannedBarcode", [this, code](const Handle& op) {
        calls_.run(
            [s = services_, code, cart = state().cartItems, member = state().customer]() -> Scanned {
                // The cart and member used below are the ones at the start of the operation. They
                // are still current when the answer arrives, since other cart changes wait in the
                // queue until this operation ends.
                ScannedRecord record = s.scans->detectBarCode(code);
                if (auto* product = std::get_if<ProductDto>(&record)) {
                    // A product object of the row's own: the row's identity.
                    const CartItem row = std::make_shared<const CartItemDto>(
                        std::make_shared<const ProductDto>(std::move(*product)), CartItemValues{});
                    return Scanned{chooseRow(s, row, cart, member)};
                }
                if (auto* customer = std::get_if<CustomerDto>(&record)) {
                    // A member's card reprices the cart before anything is published, so if
                    // pricing fails the page keeps both its old member and its old prices.
                    Cart priced = s.negotiatedPrices->handleNewStrategyProductsWhenChangeCustomer(cart, *customer);
                    return Scanned{
                        Scanned::Member{std::move(priced), std::make_shared<const CustomerDto>(std::move(*customer))}};
                }
                if (auto* staff = std::get_if<UserDto>(&record)) return Scanned{std::move(*staff)};
                return Scanned{};
            },
            op.step([this, op](Scanned found) {
                if (auto* row = std::get_if<CartItem>(&found.what)) {
                    insertRow(*row);
                } else if (auto* member = std::get_if<Scanned::Member>(&found.what)) {
                    publishMember(std::move(member->cart), std::move(member->member));
                } else if (auto* staff = std::get_if<UserDto>(&found.what)) {
                    // The cashier change goes on in further background steps of the same operation
                    // and ends it itself. Returning here skips the done() below, which would let
                    // the next operation start halfway through the change.
                    cashierChangeSteps(op, *staff);
                    return;
                } else {
                    debugLog()->info("checkout: the scanned code is no product, member or staff card");
                }
                op.done();
            }),
            op.failure());
    });
}

// Runs on the background worker and works from its arguments alone, without touching the state. It
// decides the price at which a product enters the cart, by looking at the first product row with
// the same code.
CartItem CheckOutCubit::chooseRow(const Services& s, const CartItem& row, const Cart& cart,
                                  const std::shared_ptr<const CustomerDto>& member) {
    const std::string code = row->product()->code();
    const auto found = std::find_if(cart.begin(), cart.end(), [&code](const CartItem& r) {
        return !r->isCoupon() && r->product() && r->product()->code() == code;
    });
    // A product that is new to the cart, or whose row has no price set by the cashier, is offered
    // the member's negotiated price.
    if (found == cart.end() || !(*found)->staffDiscount()) {
        return s.negotiatedPrices->handleStrategyProduct(row, memberOf(member));
    }
    if ((*found)->kind() == CartItemKind::changedPrice) {
        // Scanned again, the product keeps the price the cashier set for it.
        return std::make_shared<const ChangedPriceCartItemDto>(
            row->product(),
            CartItemValues{.idRM = row->idRM(), .quantityRM = 1, .staffDiscountRM = (*found)->staffDiscount()});
    }
    // The row in the cart has a staff discount but is not a changed-price row, so the new row goes
    // in as it came, without asking for a negotiated price.
    return row;
}

void CheckOutCubit::insertRow(const CartItem& chosen) {
    Cart cart = state().cartItems;
    const CartItemsService::Added added = services_.cart->addItem(chosen, cart);
    // Relies on the cart service putting the row just added at the front of a cart that is not
    // empty. After the coupons are rearranged a coupon may stand first, which is why the next line
    // searches for the first product row instead of taking the front again.
    Cart rows = FindCanApplyCoupon::prioritizeCouponsForNewAddedCartItem(added.cart, added.cart.front());
    const auto first = std::find_if(rows.begin(), rows.end(), [](const CartItem& r) { return !r->isCoupon(); });
    debugLog()->info("addableItem {}", first == rows.end() ? std::string() : (*first)->toString());
    CheckOutState next = copy();
    // An announcement replaces the previous one when the added row has the member's own price;
    // otherwise an earlier announcement stays until it is cleared.
    if (first != rows.end() && isMembersNegotiatedRow(**first, state().customer)) next.strategyItems = Cart{*first};
    next.cartItems = std::move(rows);
    publish(std::move(next));
}

// Takes the same way as a scanned product, from chooseRow to insertRow, but without the look-up of
// a code.
void CheckOutCubit::addCartItem(const CartItem& row) {
    run("addCartItem", [this, row](const Handle& op) {
        debugLog()->info("checkout: a picked row is added: {}", row->toString());
        calls_.run([s = services_, row, cart = state().cartItems,
                    member = state().customer] { return chooseRow(s, row, cart, member); },
                   op.finish([this](const CartItem& chosen) { insertRow(chosen); }), op.failure());
    });
}

void CheckOutCubit::addPickedProducts(const std::vector<int64_t>& ids) {
    if (ids.empty()) return;
    debugLog()->info("checkout: {} picked products are read again", ids.size());
    // Read beside the queue, so a scan made meanwhile is rung up first.
    calls_.run(
        [products = services_.products, ids] {
            // Each row gets a product object of its own, since findShown tells product rows apart
            // by that object's address.
            Cart rows;
            for (const ProductDto& product : products->getAllByIds(ids)) {
                rows.push_back(
                    std::make_shared<const CartItemDto>(std::make_shared<const ProductDto>(product), CartItemValues{}));
            }
            return rows;
        },
        [this](const Cart& rows) {
            if (rows.empty()) {
                debugLog()->info("checkout: none of the picked products is on sale any more");
                return;
            }
            addAllCartItem(rows);
        },
        [this](std::exception_ptr error) {
            // The read ran outside the queue and so has no operation to fail. Throwing its error
            // again inside one sends it through fail() in turn, like the failures of other
            // operations.
            run("addPickedProducts", [error](const Handle&) { std::rethrow_exception(error); });
        });
}

void CheckOutCubit::addAllCartItem(const Cart& rows) {
    run("addAllCartItem", [this, rows](const Handle& op) {
        debugLog()->info("checkout: {} picked rows are added", rows.size());
        calls_.run(
            [s = services_, rows, member = state().customer] {
                // The picked rows are priced together in one call and without the cart's rows,
                // which keep the prices they have.
                return member ? s.negotiatedPrices->handleNewStrategyProductsWhenChangeCustomer(rows, *member) : rows;
            },
            op.finish([this](const Cart& priced) {
                Cart cart = state().cartItems;
                Cart notices;
                for (const auto& row : priced) {
                    // Each row is added to the result of the previous addition, so picks of the
                    // same product meet in the cart instead of each being added to the cart as it
                    // was at the start.
                    cart = services_.cart->addItem(row, cart).cart;
                    if (isMembersNegotiatedRow(*row, state().customer)) notices.push_back(row);
                }
                CheckOutState next = copy();
                next.cartItems = std::move(cart);
                if (!notices.empty()) next.strategyItems = std::move(notices);
                publish(std::move(next));
            }),
            op.failure());
    });
}

void CheckOutCubit::publishMember(Cart cart, std::shared_ptr<const CustomerDto> member) {
    CheckOutState next = copy();
    next.cartItems = std::move(cart);
    next.customer = std::move(member);
    // Counted up even when the same member is chosen again, so a listener can notice the choice
    // where comparing members would show no change.
    ++next.customerChanges;
    debugLog()->info("checkout: member {} is the cart's", next.customer ? next.customer->id() : 0);
    publish(std::move(next));
}

// The member is published together with the repriced cart, after the pricing has succeeded; a
// failure leaves the previous member and prices in place.
void CheckOutCubit::changeCustomer(const CustomerDto& member) {
    run("changeCustomer", [this, member](const Handle& op) {
        calls_.run([s = services_, cart = state().cartItems,
                    member] { return s.negotiatedPrices->handleNewStrategyProductsWhenChangeCustomer(cart, member); },
                   op.finish([this, member](Cart priced) {
                       publishMember(std::move(priced), std::make_shared<const CustomerDto>(member));
                   }),
                   op.failure());
    });
}

void CheckOutCubit::changeCashier(const UserDto& staff) {
    run("changeCashier", [this, staff](const Handle& op) { cashierChangeSteps(op, staff); });
}

// Shared by the staff card scan and by changeCashier. It runs inside the operation it is given and
// ends it, so callers must not call done() after it.
void CheckOutCubit::cashierChangeSteps(const Handle& op, const UserDto& staff) {
    debugLog()->info("checkout: the cashier changes to user {}", staff.id());
    CheckOutState loading = copy();
    loading.isLoading = true;
    publish(std::move(loading));
    const std::string code = staff.userCodeRM.value_or("");
    // The wait is a step of the operation too: the loading state stays up and queued operations
    // hold back until the register has answered. The new cashier is shown after the authentication
    // succeeded, so a refused card leaves the previous one.
    delay_(kCashierChangeWait, op.step([this, op, staff, code] {
        // A change of unknown outcome is kept by the register: the same card again sends its key.
        calls_.run([s = services_, code] { return s.auth->authenticate(code, *s.unsettled); },
                   op.finish([this, staff](const AuthenticationDto&) {
                       CheckOutState next = copy();
                       next.cashier = std::make_shared<const UserDto>(staff);
                       ++next.cashierChanges;
                       next.isLoading = false;
                       // A start-up without a cashier said so; the cashier is there now.
                       if (next.outcome.failure == noCashierMessage()) next.outcome.failure.clear();
                       publish(std::move(next));
                   }),
                   op.failure());
    }));
}

void CheckOutCubit::addCouponByBarcode(const std::string& code) {
    run("addCouponByBarcode", [this, code](const Handle& op) {
        debugLog()->info("checkout: coupon {} is applied", code);
        calls_.run(
            [s = services_, code, cart = state().cartItems] {
                // Rows with a negotiated price that the coupon leaves out are logged and do not
                // stop it. An exception from the service itself does, and the cart then stays as
                // it was.
                const CouponWarnings warnings = [](const std::vector<ApplyForStrategyItemException>& skipped) {
                    debugLog()->info("exceptions: {} negotiated-price rows skipped", skipped.size());
                };
                return s.coupons->applyCoupon(code, warnings, cart);
            },
            op.finish([this](Cart rows) {
                debugLog()->info("checkout: the cart with the coupon: {}", rowsText(rows));
                CheckOutState next = copy();
                next.cartItems = std::move(rows);
                publish(std::move(next));
            }),
            op.failure());
    });
}

void CheckOutCubit::checkStrategyProducts() {
    runNow("checkStrategyProducts", [this] {
        const auto& member = state().customer;
        if (!member) return;
        Cart notices = noticesFor(state().cartItems, member);
        // With nothing to announce, no state is published, so this check does not clear a notice
        // that is already showing.
        if (notices.empty()) return;
        CheckOutState next = copy();
        next.strategyItems = std::move(notices);
        publish(std::move(next));
    });
}

void CheckOutCubit::clearStrategyItem() {
    runNow("clearStrategyItem", [this] {
        CheckOutState next = copy();
        next.strategyItems = std::nullopt;
        publish(std::move(next));
    });
}

void CheckOutCubit::clearNegotiation() {
    runNow("clearNegotiation", [this] {
        CheckOutState next = copy();
        next.newNegotiation = nullptr;
        publish(std::move(next));
    });
}

// Enters the queue without run(), whose guard would refuse it while a hold is unsettled, although
// pressing hold again is how such a hold gets settled. The checks that run() makes are therefore
// repeated below, allowing for the same cart.
void CheckOutCubit::saveReserved() {
    const auto start = [this](const Handle& op) {
        // Loading at once: a second press waits behind this one and finds
        // the page cleared, so one press holds one cart.
        CheckOutState loading = copy();
        loading.isLoading = true;
        publish(std::move(loading));
        if (!state().cashier) throw NoCashierException();
        if (state().unsettledSale) throw PaymentOutcomeUnknownException(*state().unsettledSale);
        if (pendingRestore_) throw CheckOutUnsettledException();
        // These very rows are sent, remembered and compared. The comparison below is by row and
        // member pointers, so a row rebuilt with equal contents counts as another cart.
        const Cart rows = state().cartItems;
        if (rows.empty()) throw NothingToHoldException();
        // Another cart, or another member, is not held over a hold that may be stored.
        if (pendingHold_ && (pendingHold_->rows != rows || pendingHold_->member != state().customer)) {
            throw CheckOutUnsettledException();
        }
        // The same cart after a hold of unknown outcome goes with that hold's
        // key, so it is held once whatever the first press stored.
        const bool again = pendingHold_.has_value();
        // The key is made and remembered before the write is sent. If the answer is lost, the key
        // is then already here for the next press.
        if (!again) pendingHold_ = PendingHold{newWriteKey(), rows, state().customer};
        calls_.run(
            [s = services_, cashier = *state().cashier, member = memberOf(state().customer), rows,
             key = pendingHold_->key, again] {
                try {
                    const PosDto pos = s.registers->requireCurrent();
                    return s.reserved->saveReservedData(cashier, member, rows, pos, key);
                } catch (...) {
                    // The database still away: the earlier hold's outcome is still unknown.
                    if (again && connectionWent(std::current_exception())) throw WriteOutcomeUnknownException(key);
                    throw;
                }
            },
            op.finish([this](bool held) {
                // Dropped before the result is tested, because a definite answer of either kind
                // settles the hold; the next one gets a new key.
                pendingHold_.reset();
                if (!held) throw CartNotHeldException();
                CheckOutState next = CheckOutState::clear(state());
                next.reserved = true;
                publish(std::move(next));
            }),
            op.failure());
    };
    operations_.enqueue("saveReserved", start, [this](std::exception_ptr error) {
        // An unknown outcome is kept for the next press, which settles it; a
        // press refused for another unsettled write changes nothing.
        if (!isFailureOf<WriteOutcomeUnknownException>(error) && !isFailureOf<CheckOutUnsettledException>(error) &&
            !isFailureOf<PaymentOutcomeUnknownException>(error)) {
            // A definite failure ends this hold, so the next press starts afresh with a new key
            // and may hold a different cart.
            pendingHold_.reset();
        }
        fail("saveReserved", error);
    });
}

// Brings a held cart back. Like saveReserved it enters the queue directly, because a restore of
// unknown outcome has to get past the guard in run() to be settled. An unsettled sale or hold
// still refuses it.
void CheckOutCubit::getReserved() {
    struct Restored {
        ReservedData held;
        std::shared_ptr<const CustomerDto> member;
    };
    const auto start = [this](const Handle& op) {
        CheckOutState loading = copy();
        loading.isLoading = true;
        publish(std::move(loading));
        if (state().unsettledSale) throw PaymentOutcomeUnknownException(*state().unsettledSale);
        if (pendingHold_) throw CheckOutUnsettledException();
        calls_.run(
            [s = services_, pending = pendingRestore_] {
                // A restore of unknown outcome is settled first: when it took
                // the held cart away, its cart is the one to bring back.
                if (pending && s.reserved->settleRestore(pending->heldId)) {
                    Restored restored{*pending, nullptr};
                    if (restored.held.member) {
                        restored.member = std::make_shared<const CustomerDto>(*restored.held.member);
                    }
                    return restored;
                }
                // Priced for the member as of today, in the restore's own
                // transaction: a failing read leaves the cart held. A price
                // the cashier set stays.
                const auto priceForMember = [&s](ReservedData& held) {
                    if (!held.member) return;
                    const Cart priced =
                        s.negotiatedPrices->handleNewStrategyProductsWhenChangeCustomer(held.rows, *held.member);
                    // Priced rows are matched to held rows by position, so the pricing must return
                    // them in the same order and no more of them than were held. With A at a
                    // cashier's price and B without one, A stays as held and B is replaced.
                    for (std::size_t i = 0; i < priced.size(); ++i) {
                        if (!held.rows[i]->staffDiscount()) held.rows[i] = priced[i];
                    }
                };
                Restored restored{s.reserved->getReservedData(priceForMember), nullptr};
                if (restored.held.member) {
                    restored.member = std::make_shared<const CustomerDto>(*restored.held.member);
                }
                return restored;
            },
            op.finish([this](Restored restored) {
                pendingRestore_.reset();
                // Starts from an empty state and carries the register over, so messages and marks
                // from the page before do not mix with the restored cart.
                CheckOutState next;
                next.pos = state().pos;
                next.cashier = std::make_shared<const UserDto>(std::move(restored.held.cashier));
                next.customer = std::move(restored.member);
                next.cartItems = std::move(restored.held.rows);
                if (Cart notices = noticesFor(next.cartItems, next.customer); !notices.empty()) {
                    next.strategyItems = std::move(notices);
                }
                publish(std::move(next));
            }),
            op.failure());
    };
    operations_.enqueue("getReserved", start, [this](std::exception_ptr error) {
        debugLog()->error("Error in getReserved: {}", describeFailure(error));
        // Not sent through fail(), because the kind of error decides both what stays pending and
        // how the held mark looks, and both belong in the one state published at the end.
        CheckOutState next = CheckOutState::failed(error, state());
        // An unknown restore: the cart read waits for the next press to tell whether it was taken up.
        const bool unknownRestore = onFailureOf<RestoreOutcomeUnknownException>(
            error, [this](const RestoreOutcomeUnknownException& unknown) { pendingRestore_ = unknown.restored(); });
        if (unknownRestore || isFailureOf<WriteOutcomeUnknownException>(error) ||
            isFailureOf<CheckOutUnsettledException>(error) || isFailureOf<PaymentOutcomeUnknownException>(error)) {
            // An earlier restore still unsettled stays pending.
        } else if (isFailureOf<NotFoundReservedException>(error)) {
            // Nothing waits any more: the button goes back to its hold look.
            pendingRestore_.reset();
            next.reserved = false;
        } else {
            // Another failure settles the matter for the earlier restore, so the next press begins
            // a new one, with no look-up first.
            pendingRestore_.reset();
        }
        publish(std::move(next));
    });
}

// Ends in a failure whatever the state. With an unsettled sale, run() throws that sale's own
// exception first; otherwise the general one is told.
void CheckOutCubit::refuseLeaving() {
    // In turn, as any operation: its refusal names the write that waits.
    runNow("refuseLeaving", [] { throw CheckOutUnsettledException(); });
}

void CheckOutCubit::clearCheckOutInfo() {
    runNow("clearCheckOutInfo", [this] { publish(CheckOutState::clear(state())); });
}

// Computed directly from the cart as it is now, outside the queue and without changing the state.
int64_t CheckOutCubit::profitPercentage() const { return services_.checkOut->getProfitPercentage(state().cartItems); }

void CheckOutCubit::removeCartItem(const CartItem& shown) {
    runNow("removeCartItem", [this, shown] {
        // Searched for again when the operation's turn comes, because earlier operations may have
        // moved, replaced or removed the row since it was pressed.
        const auto at = findShown(state().cartItems, *shown);
        if (!at) {
            debugLog()->info("removeCartItem: the row is no longer in the cart");
            return;
        }
        Cart cart = state().cartItems;
        // The cart's present row is handed to the service, not the one shown, so the removal works
        // on its current quantity and price.
        const CartItem row = cart[*at];
        CheckOutState next = copy();
        if (row->isCoupon()) {
            debugLog()->info("checkout: a coupon row is removed");
            next.cartItems = services_.cart->removeCoupon(*row, cart);
        } else {
            debugLog()->info("checkout: a product row is removed");
            next.cartItems = services_.cart->removeItem(cart, *row);
        }
        publish(std::move(next));
    });
}

void CheckOutCubit::updateQuantity(const CartItem& shown) {
    // A quantity of zero or less is ignored before anything is queued; removing a row has its own
    // operation.
    if (shown->quantity() <= 0) return;
    runNow("updateQuantity", [this, shown] {
        const auto at = findShown(state().cartItems, *shown);
        if (!at) {
            debugLog()->info("updateQuantity: the row is no longer in the cart");
            return;
        }
        CheckOutState next = copy();
        // The quantity is the one thing taken from the row shown. The rest comes from the cart's
        // present row, so a price changed in the meantime is not undone.
        next.cartItems[*at] = next.cartItems[*at]->copyWith({.quantity = shown->quantity()});
        publish(std::move(next));
    });
}

// Applies a new unit price to the product's rows throughout the cart, not just to the one edited.
// Rows are matched by product id, rebuilt with their own id and quantity, checked against the
// negotiated prices in the background and put back in their old places.
void CheckOutCubit::updateItemAndItsRelated(const CartItem& changed) {
    run("updateItemAndItsRelated", [this, changed](const Handle& op) {
        debugLog()->info("checkout: a changed row is applied: {}", changed->toString());
        if (!findShown(state().cartItems, *changed)) {
            // The row the cashier changed was removed meanwhile.
            debugLog()->info("updateItemAndItsRelated: the row is no longer in the cart");
            op.done();
            return;
        }
        const int64_t productId = changed->product() ? changed->product()->id() : -1;
        const auto& discount = changed->staffDiscount();
        // A discount of zero yen counts as no price change, so the rows are rebuilt as plain ones
        // and an earlier price set by the cashier disappears.
        const bool priceChanged = discount && discount->yen() != 0;
        std::vector<std::size_t> places;
        Cart rebuilt;
        const Cart& cart = state().cartItems;
        for (std::size_t i = 0; i < cart.size(); ++i) {
            const CartItem& row = cart[i];
            if (row->isCoupon() || !row->product() || row->product()->id() != productId) continue;
            // The places remain valid until the answer comes, since no other operation can
            // rearrange the cart before this one ends. They run parallel to the rebuilt rows,
            // which the last step relies on.
            places.push_back(i);
            CartItemValues values{.idRM = row->idRM(), .quantityRM = row->quantity()};
            if (priceChanged) {
                values.staffDiscountRM = discount;
                rebuilt.push_back(std::make_shared<const ChangedPriceCartItemDto>(row->product(), values));
            } else {
                rebuilt.push_back(std::make_shared<const CartItemDto>(row->product(), values));
            }
        }
        calls_.run(
            [s = services_, rebuilt, member = state().customer] {
                Cart kept;
                for (const auto& row : rebuilt) {
                    const CartItem offered = s.negotiatedPrices->handleStrategyProduct(row, memberOf(member));
                    const auto* price = offered->strategyProduct();
                    // The typed price is compared with the negotiated one exactly. If the list
                    // price is 500 and the member's is 450, typing 450 gives a negotiated row,
                    // while typing 460 keeps a changed-price row with a discount of 40. The test
                    // of the kind is also what the cast below depends on.
                    if (offered->kind() == CartItemKind::strategy && price &&
                        static_cast<double>(price->newPrice()) == row->afterStaffDiscountPrice()) {
                        // Sold at the negotiated price itself, not discounted once more.
                        const auto& negotiated = static_cast<const StrategyCartItemDto&>(*offered).negotiatedPrice();
                        kept.push_back(std::make_shared<const StrategyCartItemDto>(
                            negotiated, row->product(),
                            CartItemValues{.idRM = row->idRM(), .quantityRM = row->quantity()}));
                    } else {
                        kept.push_back(row);
                    }
                }
                return kept;
            },
            op.finish([this, places](const Cart& kept) {
                CheckOutState next = copy();
                // Row j of the answer belongs at place j of the list, so the background work must
                // return one row for each rebuilt one, in order, as both of its branches do.
                for (std::size_t j = 0; j < places.size(); ++j) next.cartItems[places[j]] = kept[j];
                publish(std::move(next));
            }),
            op.failure());
    });
}

void CheckOutCubit::updatePriceNegotiation(const StrategyProductDto& price, const std::string& productShortName) {
    runNow("updatePriceNegotiation", [this, price, productShortName] {
        const auto negotiated = std::make_shared<const StrategyProductDto>(price);
        CheckOutState next = copy();
        for (auto& row : next.cartItems) {
            // The product code decides, so separate rows of the product get the new price alike. A
            // staff discount on them is not carried over: the new row takes the id and quantity,
            // and the negotiated price stands in for the cashier's.
            if (row->isCoupon() || !row->product() || row->product()->code() != price.productCode()) continue;
            row = std::make_shared<const StrategyCartItemDto>(
                negotiated, row->product(), CartItemValues{.idRM = row->idRM(), .quantityRM = row->quantity()});
        }
        next.newNegotiation = std::make_shared<const ContractProductDto>(ContractProductDto::fromNegotiated(
            price, productShortName, DateTime::fromTimePoint(services_.clock->now())));
        debugLog()->info("checkout: the negotiated price of {} is applied: {}", price.productCode(),
                         rowsText(next.cartItems));
        publish(std::move(next));
    });
}

// Returns a number at once and opens the payment later, when its turn comes. Refusals publish that
// number as answered instead of throwing, so the caller can tell which of its requests was
// refused.
unsigned CheckOutCubit::startPayment() {
    const unsigned asked = ++paymentsAsked_;
    run("payment", [this, asked](const Handle& op) {
        // endPayment marks every number handed out so far as given up. After requests 1 and 2 it
        // stores 2, so request 2 ends here even if it was still queued, while the next press gets
        // 3 and goes on.
        if (asked <= paymentsGivenUp_) {
            op.done();
            return;
        }
        if (!state().cashier) {
            refusePayment(op, asked, CheckOutState::failed(std::make_exception_ptr(NoCashierException()), state()));
            return;
        }
        // A cart whose hold may be stored is not paid: it could come back from hold.
        if (pendingHold_ || pendingRestore_) {
            refusePayment(op, asked,
                          CheckOutState::failed(std::make_exception_ptr(CheckOutUnsettledException()), state()));
            return;
        }
        if (!state().unsettledSale) {
            openPayment(op, asked, nullptr);
            return;
        }
        struct Settled {
            std::optional<OrderDto> found;
            std::optional<UserDto> cashier;
        };
        // Nothing is paid before the earlier payment of this cart is settled.
        calls_.run(
            [s = services_, unsettled = *state().unsettledSale, cart = state().cartItems, cashier = *state().cashier] {
                // The cashier travels along with the answer, so that one missing from the database
                // can be told apart below from one that was read again.
                Settled settled{s.checkOut->settlePayment(unsettled, cart), cashier};
                // The cashier kept with the sale stood in without a staff code:
                // the cart is paid again by the cashier as stored.
                if (!settled.found && !cashier.userCodeRM) settled.cashier = s.users->getById(cashier.id());
                return settled;
            },
            op.step([this, op, asked, unsettled = *state().unsettledSale](Settled settled) {
                if (!settled.found) {
                    // The earlier sale was not stored, so its mark is taken off and the same press
                    // goes on to a fresh payment. The two refusals below take the mark off too,
                    // since the next state is published with them.
                    CheckOutState next = copy();
                    next.unsettledSale = nullptr;
                    if (next.cartItems.empty()) {
                        // Kept from before a restart: nothing of it is here to pay.
                        next.outcome = next.outcome.next(
                            checkOutFailureMessage(std::make_exception_ptr(KeptSaleNotStoredException(unsettled))));
                        refusePayment(op, asked, std::move(next));
                        return;
                    }
                    if (!settled.cashier) {
                        next.cashier = nullptr;
                        refusePayment(op, asked,
                                      CheckOutState::failed(std::make_exception_ptr(NoCashierException()), next));
                        return;
                    }
                    if (!next.cashier->userCodeRM) next.cashier = std::make_shared<const UserDto>(*settled.cashier);
                    publish(std::move(next));
                    openPayment(op, asked, nullptr);
                    return;
                }
                // The sale was stored, so the payment opens with its order and the dialog
                // completes it. The unsettled mark stays set until then; if the payment is closed
                // unpaid, the next press looks the sale up again.
                openPayment(op, asked, std::make_shared<const OrderDto>(std::move(*settled.found)));
            }),
            [this, op, asked](std::exception_ptr error) {
                // Handled here and not by the operation's usual failure, which would not mark this
                // request as answered.
                debugLog()->error("payment: {}", describeFailure(error));
                refusePayment(op, asked, CheckOutState::failed(std::move(error), state()));
            });
    });
    return asked;
}

void CheckOutCubit::openPayment(const Handle& op, unsigned asked, std::shared_ptr<const OrderDto> stored) {
    if (asked <= paymentsGivenUp_) {
        // Given up during the look-up: the cart stays, a stored sale waits for the next press.
        op.done();
        return;
    }
    // Keeping the handle without ending the operation is what holds the queue: scans and cart
    // changes made during the payment wait until closePayment or a failure lets go of it.
    payment_ = op;
    CheckOutState next = copy();
    next.payment = CheckOutPayment{true, std::move(stored), asked};
    publish(std::move(next));
}

void CheckOutCubit::refusePayment(const Handle& op, unsigned asked, CheckOutState next) {
    next.payment.answered = asked;
    // Published before the operation ends, so the refusal is out before the next queued operation
    // can publish a state of its own.
    publish(std::move(next));
    op.done();
}

void CheckOutCubit::paymentUnsettled(std::shared_ptr<const OrderDto> order) {
    // Without an open payment there is no sale this could belong to, and the call is ignored. A
    // null order takes the mark off again once the outcome is known.
    if (!payment_) return;
    // Published at once, within the payment: a dialog closed next must find it.
    CheckOutState next = copy();
    next.unsettledSale = std::move(order);
    publish(std::move(next));
}

void CheckOutCubit::endPayment(bool paid) {
    // Raised before the payment is closed, because closing it lets the queue move on to requests
    // that are now given up. It also covers a payment that has not opened yet, where the close
    // itself does nothing.
    paymentsGivenUp_ = paymentsAsked_;
    closePayment(paid);
}

void CheckOutCubit::closePayment(bool paid) {
    if (!payment_) return;
    // The handle is taken out first, so a second close finds none and returns, even if it is made
    // by a listener of the state published below. The operation therefore ends once.
    const Handle op = *std::exchange(payment_, std::nullopt);
    // An unpaid close keeps the cart, the member and an unsettled sale as they are. The payment
    // part is reset in both cases, and publish() keeps the number last answered.
    CheckOutState next = paid ? CheckOutState::checkOutFinished(state()) : copy();
    next.payment = {};
    publish(std::move(next));
    op.done();
}

void CheckOutCubit::finishCheckOutProcess() {
    if (payment_) {
        // Closed directly, because a queued operation would wait for the open payment, which is
        // waiting for this very call.
        closePayment(true);
        return;
    }
    runNow("finishCheckOutProcess", [this] { publish(CheckOutState::checkOutFinished(state())); });
}

}  // namespace pos
