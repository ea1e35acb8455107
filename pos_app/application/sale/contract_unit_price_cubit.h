#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/background_calls.h"
#include "application/catalog/contract_unit_price_service.h"
#include "application/sale/contract_unit_price_state.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The contract-price tab's state holder, made by the checkout page for its
// lifetime. Reads run one at a time, in the order asked.
//
// A price negotiated on the page goes to the top of the list at once and
// into the rows read so far: the database now lists it first too, so the
// next page, read from the number of rows held, repeats and skips nothing.
class ContractUnitPriceCubit : public StateHolder<ContractUnitPriceState> {
public:
    ContractUnitPriceCubit(std::shared_ptr<ContractUnitPriceService> prices, BackgroundCalls calls);

    // A page of the member's contract prices: the next one, or with
    // `isRefresh` the first one again. Without a code, nothing. A read that
    // succeeds clears an earlier failure.
    void getContractUnitPrice(const std::optional<std::string>& customerCode, bool isLoadMore = false,
                              bool isRefresh = false);
    // No member: nothing read, nothing shown.
    void clearData();
    // A price negotiated on the page, first; its product's older line goes.
    // It waits for a read under way, like every operation of the tab.
    void updateListData(const ContractProductDto& price);

private:
    using Handle = OperationQueue::Handle;

    std::shared_ptr<ContractUnitPriceService> prices_;
    BackgroundCalls calls_;
    std::vector<ContractProductDto> read_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
