/*
 * Puts a cart on hold in the database and takes it back out, each as one transaction. Every such
 * write is also noted in unsettled_ under a key, and the note is settled once the outcome is
 * known. When the connection is lost in between, settleHold and settleRestore look up under that
 * key what really happened, while keptHold and keptRestore rebuild the cart from the note. A
 * restored cart is fitted to the present: rows follow today's stock, coupons their validity, and
 * the held cart is deleted in the transaction that read it.
 */
#include "application/sale/reserved_service.h"

#include <algorithm>
#include <exception>

#include "application/settled_write.h"
#include "domain/core/database_error.h"
#include "domain/core/reserved_exceptions.h"
#include "domain/dtos/changed_price_cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/reserved_coupon_link_dto.h"
#include "domain/dtos/reserved_product_link_dto.h"
#include "domain/entities/cart_json.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/repositories/customer_exceptions.h"
#include "platform/debug_log.h"
#include "platform/write_key.h"

namespace pos {
namespace {

CartItem productRow(const JoinTableReservedProductLinkDto& line, int64_t stock) {
    // A row never asks for more than is in stock: 5 held with 3 left comes back as 3.
    const CartItemValues values{.idRM = line.indexRM, .quantityRM = std::min(stock, line.quantity())};
    const int64_t discount = line.discountValueRM.value_or(0);
    // Only a row with a discount becomes a changed-price row; a missing discount counts as 0 and
    // gives a plain one.
    if (discount == 0) return std::make_shared<const CartItemDto>(line.productRM, values);
    auto changed = values;
    changed.staffDiscountRM = StaffDiscountDto::fromYen(discount);
    return std::make_shared<const ChangedPriceCartItemDto>(line.productRM, changed);
}

// Both ends of the period are included, since only a time strictly before the start or after the
// end is turned down. A missing date sets no limit on its side.
bool usableAt(const CouponDto& coupon, const DateTime& now) {
    if (coupon.statusRM == CouponStatus::deActive) return false;
    if (coupon.useFromDateRM && now.isBefore(*coupon.useFromDateRM)) return false;
    return !(coupon.useToDateRM && now.isAfter(*coupon.useToDateRM));
}

// The lock a restore of held cart `id` holds until it ends.
std::string restoreKey(int64_t id) { return "restore:" + std::to_string(id); }

}  // namespace

bool ReservedService::saveReservedData(const UserDto& cashier, const std::optional<CustomerDto>& member,
                                       const Cart& cart, const std::optional<PosDto>& pos, const std::string& key) {
    if (cart.empty()) return false;
    // The key is stored in the header, which is how getByRequestKey recognises this hold later. A
    // caller repeating a hold has to pass the same key; with an empty one, each call is a new
    // hold.
    const std::string requestKey = key.empty() ? newWriteKey() : key;
    // Kept while it is on its way: a restart in between finds the cart.
    const UnsettledWrites::Write kept{kUnsettledHoldKind, requestKey,
                                      keptForm(ReservedData{cashier, member, cart, -1})};
    try {
        unsettled_->sendKept(kept, [&] {
            return settledWrite<ReservedDto>(
                *repositories_.transactions, "saveReservedData", requestKey,
                [&] { return repositories_.held->getByRequestKey(requestKey); },
                [&] {
                    ReservedDto header;
                    header.cashierIdRM = cashier.id();
                    if (member) header.customerIdRM = member->id();
                    if (pos) header.posIdRM = pos->idRM;
                    header.requestKeyRM = requestKey;
                    // The header goes in first because the product and coupon rows below need the
                    // id it gets here.
                    header = repositories_.held->insert(header);
                    const int64_t reservedId = header.id();

                    std::vector<ReservedProductLinkDto> products;
                    std::vector<ReservedCouponLinkDto> coupons;
                    for (const auto& row : cart) {
                        // A coupon is stored with its own row id and the cartItemId of the product
                        // row it belongs to. restoredRows sorts by the first and pairs by the
                        // second, so both must survive the hold.
                        if (const auto* coupon = row->asCouponCartItem()) {
                            coupons.push_back(ReservedCouponLinkDto{row->id(), row->id(), coupon->coupon()->code(),
                                                                    reservedId, coupon->cartItemId()});
                        } else {
                            products.push_back(ReservedProductLinkDto::fromCartItem(*row, reservedId));
                        }
                    }
                    repositories_.productRows->addAll(products);
                    repositories_.couponRows->insert(coupons);
                    return header;
                });
        });
        return true;
    } catch (const WriteOutcomeUnknownException&) {
        // Kept apart from the failures below, because the cart may well have been stored.
        // settleHold answers that for the same key.
        throw;
    } catch (const std::exception& e) {
        // Passed on, so the cashier's message names the kind of failure; a
        // repository's own kind that wraps the database's failure passes the
        // database's failure on.
        debugLog()->error("saveReservedData: the cart was not held: {}", e.what());
        // A nested exception is thrown again here just to learn its type. If it is a DatabaseError
        // it leaves in place of its wrapper; any other kind is dropped by the last handler, and
        // the outer exception goes on below.
        try {
            std::rethrow_if_nested(e);
        } catch (const DatabaseError&) {
            throw;
        } catch (...) {}
        throw;
    }
}

ReservedData ReservedService::getReservedData(const AlsoRead& alsoRead) {
    // Asked for before the transaction, so without a current register nothing is read or locked.
    const std::string posId = registers_->requireCurrent().idRM;
    ReservedData data;
    try {
        repositories_.transactions->run([&] {
            // Emptied at the start of the body, so a run of it never builds on rows or a member
            // left by an earlier one.
            data = ReservedData{};
            const auto reserved = getNewestReserved(posId);
            debugLog()->debug("getReservedData: {}", reserved.id());
            // Set as soon as the cart is found, because the handlers after the transaction need it
            // to name the held cart.
            data.heldId = reserved.id();
            // A look-up after a lost answer waits for this unit to end.
            repositories_.transactions->lockKey(restoreKey(reserved.id()));

            const auto cashier = repositories_.users->getById(reserved.cashierIdRM.value_or(-1));
            debugLog()->debug("held cart {}: its cashier is {}", reserved.id(),
                              cashier ? "user " + std::to_string(cashier->id()) : std::string("gone"));
            // A held cart without its cashier is not restored: the exception ends the transaction
            // before the delete. A member who is gone is milder and only leaves the member empty.
            if (!cashier) throw NotFoundUserById();
            data.cashier = *cashier;

            if (reserved.customerIdRM) {
                try {
                    data.member = repositories_.customers->getById(*reserved.customerIdRM);
                } catch (const NotFoundCustomerException&) {
                    debugLog()->info("getReservedData: the held cart's member {} is gone", *reserved.customerIdRM);
                }
            }

            data.rows = restoredRows(repositories_.productRows->findOnJoinReservedAndProductByReservedId(reserved.id()),
                                     repositories_.couponRows->getByReservedIdJoinWithCouponTable(reserved.id()),
                                     DateTime::fromTimePoint(clock_->now()));
            // Called with the finished cart but before the delete, so an exception from it leaves
            // the cart on hold.
            if (alsoRead) alsoRead(data);
            // Kept before it leaves its hold: a restart in between finds the cart read.
            unsettled_->keep({kUnsettledRestoreKind, restoreKey(reserved.id()), keptForm(data)});

            // Last, in the same unit: a held cart that could not be read whole
            // stays held, and one that cannot be deleted is not handed out
            // either, or it could be taken up twice.
            repositories_.held->remove(reserved.id());
        });
        // Settled only after run has returned, when the delete is known to have gone through.
        unsettled_->settle(restoreKey(data.heldId));
        return data;
    } catch (const DatabaseOutcomeUnknownError& e) {
        debugLog()->warn("getReservedData: {}; looking held cart {} up", e.what(), data.heldId);
    } catch (...) {
        // Told: the held cart stays held.
        if (data.heldId >= 0) unsettled_->settle(restoreKey(data.heldId));
        throw;
    }
    bool taken = false;
    try {
        // The held cart's presence tells how the lost transaction ended: gone means the delete was
        // stored and the rows read above may be handed out, still there means nothing was taken.
        taken = settleRestore(data.heldId);
    } catch (const WriteOutcomeUnknownException&) {
        // The cart travels with the exception, since its held copy may already be deleted.
        throw RestoreOutcomeUnknownException(std::move(data));
    }
    if (!taken) throw DatabaseConnectionLostError("getReservedData: the connection was lost, the cart stays held");
    return data;
}

bool ReservedService::settleRestore(int64_t heldId) {
    bool stillHeld = true;
    try {
        repositories_.transactions->run([&] {
            // The same lock the restore takes, so this waits for a restore still running in the
            // database and then sees its final result rather than the state before it.
            repositories_.transactions->lockKey(restoreKey(heldId));
            stillHeld = repositories_.held->exists(heldId);
        });
    } catch (const std::exception& e) {
        debugLog()->error("settleRestore: held cart {} could not be looked up: {}", heldId, e.what());
        // Leaves before settle, so the note stays and keptRestore can still find the cart for
        // another try.
        throw WriteOutcomeUnknownException(restoreKey(heldId));
    }
    debugLog()->warn("settleRestore: held cart {} is {}", heldId, stillHeld ? "still held" : "restored");
    unsettled_->settle(restoreKey(heldId));
    // True means the restore took effect, the reverse of what exists reported.
    return !stillHeld;
}

// The counterpart of settleRestore with the opposite sign: here a header found under the key means
// the write was stored. If the look-up fails, the note is left in place and the outcome stays
// unknown.
bool ReservedService::settleHold(const std::string& key) {
    std::optional<ReservedDto> found;
    try {
        repositories_.transactions->run([&] {
            repositories_.transactions->lockKey(key);
            found = repositories_.held->getByRequestKey(key);
        });
    } catch (const std::exception& e) {
        debugLog()->error("settleHold: hold {} could not be looked up: {}", key, e.what());
        throw WriteOutcomeUnknownException(key);
    }
    debugLog()->warn("settleHold: hold {} was {}", key, found ? "stored" : "not stored");
    unsettled_->settle(key);
    return found.has_value();
}

// Reading does not settle: the note remains until settleHold is called with the key returned here.
// A note that cannot be parsed throws UnreadableStoredCartError instead of counting as none.
std::optional<ReservedService::KeptHold> ReservedService::keptHold() {
    const auto kept = unsettled_->of(kUnsettledHoldKind);
    if (!kept) return std::nullopt;
    return KeptHold{kept->key, fromKeptForm(kept->data)};
}

std::optional<ReservedData> ReservedService::keptRestore() {
    const auto kept = unsettled_->of(kUnsettledRestoreKind);
    if (!kept) return std::nullopt;
    return fromKeptForm(kept->data);
}

// Ids and names only: the staff code and the member's details are read again.
Json ReservedService::keptForm(const ReservedData& cart) const {
    // Without a member an explicit null is written, because fromKeptForm reads this entry with
    // at(), which throws when the key is missing.
    Json member = nullptr;
    if (cart.member) {
        member = Json{{"id", cart.member->id()},
                      {"code", cart.member->codeRM.value_or("")},
                      {"name", cart.member->nameRM.value_or("")}};
    }
    // These key names are read back one by one in fromKeptForm, so both functions have to change
    // together.
    return Json{{"cashier", {{"id", cart.cashier.id()}, {"name", cart.cashier.nameRM.value_or("")}}},
                {"member", std::move(member)},
                {"held_id", cart.heldId},
                {"rows", cartToJson(cart.rows)}};
}

// Works in two stages: the note is parsed completely, then cashier and member are replaced by
// their current records. Only the first stage can fail the call; trouble in the second falls back
// on what the note holds.
ReservedData ReservedService::fromKeptForm(const Json& kept) {
    ReservedData cart;
    int64_t cashierId = -1;
    std::optional<CustomerDto> member;
    try {
        cart.rows = cartFromJson(kept.at("rows"));
        cart.heldId = kept.at("held_id").get<int64_t>();
        cashierId = kept.at("cashier").at("id").get<int64_t>();
        cart.cashier.idRM = cashierId;
        cart.cashier.nameRM = kept.at("cashier").at("name").get<std::string>();
        if (const Json& m = kept.at("member"); !m.is_null()) {
            member = CustomerDto{};
            member->idRM = m.at("id").get<int64_t>();
            member->codeRM = m.at("code").get<std::string>();
            member->nameRM = m.at("name").get<std::string>();
        }
    } catch (const UnreadableStoredCartError&) {
        // Already the kind callers expect, so it passes unwrapped; other parsing errors are turned
        // into it below.
        throw;
    } catch (const std::exception& e) {
        throw UnreadableStoredCartError(std::string("a kept held cart does not read: ") + e.what());
    }
    try {
        // If the user is gone or cannot be read, the cashier keeps just the id and name from the
        // note.
        if (auto cashier = repositories_.users->getById(cashierId)) cart.cashier = std::move(*cashier);
    } catch (const std::exception& e) {
        debugLog()->warn("kept held cart: its cashier {} could not be read: {}", cashierId, e.what());
    }
    if (member) {
        try {
            cart.member = repositories_.customers->getById(member->id());
        } catch (const NotFoundCustomerException&) {
            debugLog()->info("kept held cart: its member {} is gone", member->id());
        } catch (const std::exception& e) {
            debugLog()->warn("kept held cart: its member {} could not be read: {}", member->id(), e.what());
            // A failed read does not prove the member is gone, so the id, code and name from the
            // note stand in. A member reported as not found is left out instead.
            cart.member = std::move(member);
        }
    }
    return cart;
}

ReservedDto ReservedService::getNewestReserved(const std::string& posId) {
    auto reserved = repositories_.held->get(posId);
    if (!reserved) throw NotFoundReservedException();
    return *reserved;
}

void ReservedService::clear(const ReservedDto& reserved) {
    try {
        repositories_.held->remove(reserved.id());
    } catch (const std::exception& e) {
        // The failure is logged and not passed on, so a normal return does not prove that the held
        // cart is gone.
        debugLog()->error("clear: held cart {} was not deleted: {}", reserved.id(), e.what());
    }
}

Cart ReservedService::restoredRows(const std::vector<Json>& productRows, const std::vector<Json>& couponRows,
                                   const DateTime& now) {
    Cart rows;
    for (const auto& joined : productRows) {
        const auto line = JoinTableReservedProductLinkDto::fromJoinedRow(joined);
        const auto stock = line.productRM->quantity();
        // Unknown stock is treated like none: the row is left out rather than restored with
        // quantity 0.
        if (!stock || *stock <= 0) continue;
        rows.push_back(productRow(line, *stock));
    }
    for (const auto& joined : couponRows) {
        const auto coupon = std::make_shared<const CouponDto>(fromJson<CouponDto>(joined));
        if (!usableAt(*coupon, now)) continue;
        rows.push_back(
            std::make_shared<const CouponCartItemDto>(joined.at("rcp.product_item_index").get<int64_t>(), coupon,
                                                      CartItemValues{.idRM = joined.at("rcp.index").get<int64_t>()}));
    }
    // Products and coupons were read separately; sorting by row id restores their mixed order, in
    // which coupons stand directly before their product. With equal ids the product stays first,
    // as it was added first.
    std::stable_sort(rows.begin(), rows.end(), [](const CartItem& a, const CartItem& b) { return a->id() < b->id(); });

    // A coupon row stays only while the row below its run is the product row
    // it was held for; the coupons of a product left out go with it.
    Cart kept;
    // Start of the current run of coupons. Take coupons 0 and 1 for product 2, then coupon 3 for
    // product 4, which is out of stock, then product 5: at product 2 both coupons are kept and the
    // run restarts, at product 5 coupon 3 names 4 and is dropped. Coupons after the last product
    // are never reached and drop out too.
    size_t runStart = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->isCoupon()) continue;
        for (size_t j = runStart; j < i; ++j) {
            // The pointer cannot be null here: runStart moves past every product, so only coupons
            // lie between it and i.
            if (rows[j]->asCouponCartItem()->cartItemId() == rows[i]->id()) kept.push_back(rows[j]);
        }
        kept.push_back(rows[i]);
        runStart = i + 1;
    }
    // Left-out rows leave gaps in the ids, so this comes last, after the pairing has used the ids
    // from the hold.
    return rematchIndexWithId(kept);
}

}  // namespace pos
