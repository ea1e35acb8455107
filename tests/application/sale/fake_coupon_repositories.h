/*
 * Lets a test decide which coupon codes exist and which are already linked to an order. Tests fill
 * the containers directly, and the look-ups by code read them at each call, so a change takes
 * effect at once. The remaining repository methods throw, so that code which starts to use them is
 * noticed instead of working on an invented empty result.
 */
#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/core/database_error.h"
#include "domain/repositories/local_coupon_order_link_repository.h"
#include "domain/repositories/local_coupon_repository.h"

// The two coupon repositories the coupon engine reads, in memory; `failing`
// makes every look-up fail as a lost connection would.
namespace pos::testing {

class FakeCouponRepository : public LocalCouponRepository {
public:
    std::optional<CouponDto> getByCode(const std::string& code) override {
        if (failing) throw DatabaseConnectionLostError("server closed the connection unexpectedly");
        // Indexing the map with an unknown code would insert a record and turn the next look-up
        // into a hit, so find is used.
        const auto it = byCode.find(code);
        return it == byCode.end() ? std::nullopt : std::optional<CouponDto>(it->second);
    }
    std::vector<CouponDto> updateStatus(const std::vector<CouponDto>&, int64_t) override { throw unused(); }
    std::vector<std::string> updateStatusByCodes(const std::vector<std::string>&, CouponStatus) override {
        throw unused();
    }
    std::vector<CouponDto> rawAddAll(const std::vector<CouponDto>&) override { throw unused(); }
    std::vector<CouponDto> findByInvoiceUuid(const std::string&) override { throw unused(); }
    void createDB() override { throw unused(); }

    // Hands back the exception for the caller to throw, which spares those methods a return value.
    // It is static so that the link repository below can use it too.
    static std::logic_error unused() { return std::logic_error("not used by the coupon engine"); }

    std::map<std::string, CouponDto> byCode;
    bool failing = false;
};

class FakeCouponLinkRepository : public LocalCouponOrderLinkRepository {
public:
    std::optional<CouponOrderLinkDto> getByCouponCode(const std::string& code) override {
        if (failing) throw DatabaseConnectionLostError("server closed the connection unexpectedly");
        if (!used.count(code)) return std::nullopt;
        // Only the code is filled in; a test that reads other fields of the link sees their
        // defaults.
        CouponOrderLinkDto link;
        link.couponCodeRM = code;
        return link;
    }
    std::vector<CouponOrderLinkDto> rawAddAll(const std::vector<CouponOrderLinkDto>&) override {
        throw FakeCouponRepository::unused();
    }
    std::vector<std::string> linkedElsewhere(const std::vector<std::string>&, const std::string&) override {
        throw FakeCouponRepository::unused();
    }
    std::vector<CouponOrderLinkDto> findByOrderId(const std::string&) override { throw FakeCouponRepository::unused(); }
    void deleteByOrderId(const std::string&) override { throw FakeCouponRepository::unused(); }
    void createDB() override { throw FakeCouponRepository::unused(); }

    std::set<std::string> used;
    // Separate from the coupon repository's flag, so one look-up can fail while the other still
    // answers.
    bool failing = false;
};

}  // namespace pos::testing
