/*
 * Settles the writes whose outcome was never learned by asking the service of each kind whether
 * the write was stored. settleAll first refuses the whole batch if one belongs to the checkout,
 * then looks the rest up in order and settles each one answered. The first that cannot be answered
 * stops the run with an exception and stays kept.
 */
#include "application/kept_write_look_ups.h"

#include <optional>
#include <string>
#include <vector>

#include "application/sale/check_out_service.h"
#include "application/sale/reserved_service.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

// Whether the kept write was stored; none for a kind without a look-up here.
std::optional<bool> lookUp(const KeptWriteLookUps& s, const UnsettledWrites::Write& kept) {
    if (kept.kind == "withdrawal" && s.withdrawals) return s.withdrawals->lookUp(kept.key).has_value();
    if (kept.kind == "opening" && s.activityLogs) {
        // A missing user id is passed on as -1.
        return s.activityLogs->loginStored(kept.key, kept.data.value("user_id", int64_t{-1}));
    }
    if (kept.kind == "negotiated_price" && s.negotiatedPrices) return s.negotiatedPrices->lookUp(kept.key).has_value();
    const auto links = kept.data.value("links", std::vector<std::string>{});
    if (kept.kind == "device_save" && s.setup) return s.setup->devicesStored(links);
    if (kept.kind == "setup_save" && s.setup)
        return s.setup->setupStored(kept.data.value("store_id", int64_t{-1}), links);
    return std::nullopt;
}

}  // namespace

bool KeptWriteLookUps::touchesHeldCarts(const std::string& kind) {
    return kind == ReservedService::kUnsettledHoldKind || kind == ReservedService::kUnsettledRestoreKind;
}

bool KeptWriteLookUps::isSettledOnCheckout(const std::string& kind) {
    return kind == CheckOutService::kUnsettledSaleKind || touchesHeldCarts(kind);
}

void KeptWriteLookUps::settleAll(UnsettledWrites& unsettled, const std::string& ownKind) const {
    // The loops walk their own copy, since settle() is called on `unsettled` during the second
    // one.
    const auto kept = unsettled.all();
    for (const auto& write : kept) {
        if (isSettledOnCheckout(write.kind)) {
            debugLog()->warn("the {} {} of unknown outcome waits on the checkout", write.kind, write.key);
            throw UnsettledOnCheckoutError(write.kind);
        }
    }
    for (const auto& write : kept) {
        // The caller's own kind is skipped here only: a checkout kind passed as `ownKind` has
        // already thrown above.
        if (write.kind == ownKind) continue;
        std::optional<bool> stored;
        try {
            stored = lookUp(*this, write);
        } catch (const std::exception& e) {
            debugLog()->error("the kept {} {} could not be looked up: {}", write.kind, write.key, e.what());
            throw WriteOutcomeUnknownException(write.key);
        }
        // An empty result means nobody could answer; false is an answer, "not stored", and settles
        // the write just as true does.
        if (!stored) {
            debugLog()->warn("the {} {} of unknown outcome has no look-up here", write.kind, write.key);
            throw WriteOutcomeUnknownException(write.key);
        }
        debugLog()->warn("the kept {} {} was {}", write.kind, write.key, *stored ? "stored" : "not stored");
        unsettled.settle(write.key);
    }
}

}  // namespace pos
