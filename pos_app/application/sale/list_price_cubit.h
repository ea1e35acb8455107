#pragma once

#include <memory>
#include <optional>
#include <string>

#include "application/auth/user_service.h"
#include "application/background_calls.h"
#include "application/catalog/rank_service.h"
#include "application/catalog/strategy_product_service.h"
#include "application/register/pos_service.h"
#include "application/register/store_service.h"
#include "application/sale/price_negotiation_rules.h"
#include "application/sale/price_negotiation_state.h"
#include "application/unsettled_writes.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/store_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/dtos/user_dto.h"
#include "platform/clock.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The price negotiation form's state holder: the ranks, the product chosen
// and its reference prices, the seller (its read ends in the state, loaded or
// failed), and the one save of a negotiated
// price. Reads and the save run one at a time on its own queue.
class ListPriceCubit : public StateHolder<PriceNegotiationState> {
public:
    struct Services {
        std::shared_ptr<RankService> ranks;
        std::shared_ptr<StoreService> stores;
        std::shared_ptr<StrategyProductService> negotiatedPrices;
        std::shared_ptr<UserService> users;
        std::shared_ptr<PosService> registers;
        std::shared_ptr<const Clock> clock;
        // The register's writes of unknown outcome; none keeps them for this holder alone.
        std::shared_ptr<UnsettledWrites> unsettled{};
    };
    // Starts reading the ranks at once.
    ListPriceCubit(Services services, BackgroundCalls calls);

    void fetchAllRanks();
    // The current user, the register and the register's store, into the
    // state's seller; the state tells when the read has ended and how.
    void loadSeller();
    // The state's seller; empty until one was read.
    const NegotiationSeller& seller() const;

    // The reference prices of the state's product for `member`.
    void checkDataAfterChangeProduct(const CustomerDto& member);
    void setSelectedProrduct(std::shared_ptr<const ProductDto> product);
    void deleteSelectedProduct();
    void setFocusNodeSearchProduct(bool focus, std::optional<std::string> code);

    // What confirming `text` leads to, for the seller read.
    PriceNegotiationRules::Check handlePriceCheck(const std::string& text) const;
    // The message under the price field for `text`, for the seller read.
    std::string validationMessage(const std::string& text) const;

    // Stores `text` as the member's price for the state's product. Taken at
    // the press: while a save runs, or once one succeeded, a press does
    // nothing. Without a seller, a product or a readable price, nothing.
    // A save of unknown outcome is kept by the register (UnsettledWrites)
    // with its key: the same price is sent again with that key, from this
    // form or a later one; another price only once the kept one is looked
    // up: found, it is the member's price this press answers.
    void save(const std::string& text, const CustomerDto& member);
    // The stored price after a save succeeded.
    const std::optional<StrategyProductDto>& stored() const { return stored_; }

private:
    using Handle = OperationQueue::Handle;

    void updatePrice(StrategyProductDto price);

    Services services_;
    BackgroundCalls calls_;
    std::optional<StrategyProductDto> stored_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
