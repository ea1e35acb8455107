/*
 * Answers receipt lookups from maps the test fills directly, with flags that make the cart or
 * coupon lookup throw. An unknown order gives an empty cart or coupon list, whereas an unknown
 * store throws.
 */
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "application/printing/receipt_data_source.h"
#include "domain/core/state_error.h"

namespace pos::test {

// The sale-history and store services, in memory.
class FakeReceiptData final : public ReceiptDataSource {
public:
    std::map<std::string, Cart> carts;
    std::map<std::string, std::vector<CouponDto>> coupons;
    std::map<int64_t, StoreDto> stores;
    bool rowsFail = false;
    bool couponsFail = false;

    Cart getListCartItemByOrderId(const std::string& uuid) override {
        // Checked before the map, so the lookup fails even for a stored cart.
        if (rowsFail) throw std::runtime_error("the database went away");
        return carts.count(uuid) ? carts.at(uuid) : Cart{};
    }
    std::vector<CouponDto> getCouponsReceivedByOrder(const std::string& uuid) override {
        if (couponsFail) throw std::runtime_error("the coupons table cannot be read");
        return coupons.count(uuid) ? coupons.at(uuid) : std::vector<CouponDto>{};
    }
    StoreDto getCurrentById(int64_t id) override {
        // Thrown explicitly because at() would raise std::out_of_range instead of StateError.
        if (!stores.count(id)) throw StateError("No element");
        return stores.at(id);
    }
};

}  // namespace pos::test
