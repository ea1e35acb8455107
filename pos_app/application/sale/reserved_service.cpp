#include "application/sale/reserved_service.h"

#include <algorithm>
#include <exception>

#include "domain/core/database_error.h"
#include "domain/core/reserved_exceptions.h"
#include "domain/dtos/changed_price_cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/reserved_coupon_link_dto.h"
#include "domain/dtos/reserved_product_link_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/repositories/customer_exceptions.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

CartItem productRow(const JoinTableReservedProductLinkDto& line, int64_t stock) {
    const CartItemValues values{.idRM = line.indexRM, .quantityRM = std::min(stock, line.quantity())};
    const int64_t discount = line.discountValueRM.value_or(0);
    if (discount == 0) return std::make_shared<const CartItemDto>(line.productRM, values);
    auto changed = values;
    changed.staffDiscountRM = StaffDiscountDto::fromYen(discount);
    return std::make_shared<const ChangedPriceCartItemDto>(line.productRM, changed);
}

bool usableAt(const CouponDto& coupon, const DateTime& now) {
    if (coupon.statusRM == CouponStatus::deActive) return false;
    if (coupon.useFromDateRM && now.isBefore(*coupon.useFromDateRM)) return false;
    return !(coupon.useToDateRM && now.isAfter(*coupon.useToDateRM));
}

}  // namespace

bool ReservedService::saveReservedData(const UserDto& cashier, const std::optional<CustomerDto>& member,
                                       const Cart& cart, const std::optional<PosDto>& pos) {
    if (cart.empty()) return false;
    try {
        repositories_.transactions->run([&] {
            ReservedDto header;
            header.cashierIdRM = cashier.id();
            if (member) header.customerIdRM = member->id();
            if (pos) header.posIdRM = pos->idRM;
            const int64_t reservedId = repositories_.held->insert(header).id();

            std::vector<ReservedProductLinkDto> products;
            std::vector<ReservedCouponLinkDto> coupons;
            for (const auto& row : cart) {
                if (const auto* coupon = row->asCouponCartItem()) {
                    coupons.push_back(ReservedCouponLinkDto{row->id(), row->id(), coupon->coupon()->code(), reservedId,
                                                            coupon->cartItemId()});
                } else {
                    products.push_back(ReservedProductLinkDto::fromCartItem(*row, reservedId));
                }
            }
            repositories_.productRows->addAll(products);
            repositories_.couponRows->insert(coupons);
        });
        return true;
    } catch (const std::exception& e) {
        // Passed on, so the cashier's message names the kind of failure; a
        // repository's own kind that wraps the database's failure passes the
        // database's failure on.
        debugLog()->error("saveReservedData: the cart was not held: {}", e.what());
        try {
            std::rethrow_if_nested(e);
        } catch (const DatabaseError&) {
            throw;
        } catch (...) {}
        throw;
    }
}

ReservedData ReservedService::getReservedData(const std::function<void(ReservedData&)>& prepare) {
    const auto reserved = getNewestReserved(registers_->requireCurrent().idRM);
    debugLog()->debug("getReservedData: {}", reserved.id());

    ReservedData data;
    const auto cashier = repositories_.users->getById(reserved.cashierIdRM.value_or(-1));
    debugLog()->debug("_getCashier {}", cashier ? std::to_string(cashier->id()) : "null");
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

    if (prepare) prepare(data);

    // Only now: a held cart that could not be read whole stays held. A cart
    // that cannot be deleted is not handed out either, or it could be taken
    // up twice.
    repositories_.held->remove(reserved.id());
    return data;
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
        debugLog()->error("clear: held cart {} was not deleted: {}", reserved.id(), e.what());
    }
}

Cart ReservedService::restoredRows(const std::vector<Json>& productRows, const std::vector<Json>& couponRows,
                                   const DateTime& now) {
    Cart rows;
    for (const auto& joined : productRows) {
        const auto line = JoinTableReservedProductLinkDto::fromJoinedRow(joined);
        const auto stock = line.productRM->quantity();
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
    std::stable_sort(rows.begin(), rows.end(), [](const CartItem& a, const CartItem& b) { return a->id() < b->id(); });

    // A coupon row stays only while the row below its run is the product row
    // it was held for; the coupons of a product left out go with it.
    Cart kept;
    size_t runStart = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->isCoupon()) continue;
        for (size_t j = runStart; j < i; ++j) {
            if (rows[j]->asCouponCartItem()->cartItemId() == rows[i]->id()) kept.push_back(rows[j]);
        }
        kept.push_back(rows[i]);
        runStart = i + 1;
    }
    return rematchIndexWithId(kept);
}

}  // namespace pos
