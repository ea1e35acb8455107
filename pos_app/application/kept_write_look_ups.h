#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "application/catalog/strategy_product_service.h"
#include "application/register/activity_logs_service.h"
#include "application/register/register_setup_service.h"
#include "application/store_operation/withdrawal_service.h"
#include "application/unsettled_writes.h"

namespace pos {

// A sale, hold or restore of unknown outcome is kept: only the checkout
// settles it, for only it shows the cart and prints the receipt.
class UnsettledOnCheckoutError : public std::runtime_error {
public:
    explicit UnsettledOnCheckoutError(const std::string& kind)
        : std::runtime_error("a " + kind + " of unknown outcome waits on the checkout") {}
};

// What settles the register's kept writes before a logout or the closing
// passes over them. Any service may be absent: its kind is then never
// settled here.
struct KeptWriteLookUps {
    std::shared_ptr<ActivityLogsService> activityLogs{};  // the logins' openings
    std::shared_ptr<WithdrawalService> withdrawals{};
    std::shared_ptr<StrategyProductService> negotiatedPrices{};
    std::shared_ptr<RegisterSetupService> setup{};

    // A kept hold or restore: the newest held cart may be its own.
    static bool touchesHeldCarts(const std::string& kind);
    // A kept sale, hold or restore, which only the checkout settles.
    static bool isSettledOnCheckout(const std::string& kind);

    // Settles every write kept in `unsettled`, but those of `ownKind`, by the
    // look-up of its kind; on the store worker. UnsettledOnCheckoutError for a
    // kept sale, hold or restore, before any look-up (nothing is settled);
    // WriteOutcomeUnknownException when a look-up cannot answer or a kind has
    // none here (those before it stay settled).
    void settleAll(UnsettledWrites& unsettled, const std::string& ownKind = {}) const;
};

}  // namespace pos
