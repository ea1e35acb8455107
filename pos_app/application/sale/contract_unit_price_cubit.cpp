/*
 * Reads a member's contract prices page by page in the background and publishes them as state.
 * Every operation goes through operations_, so a clear or an update asked for during a read runs
 * after that read has ended. read_ holds the rows fetched so far and its size is the next page's
 * offset; the shown list is replaced by a copy of it when a page arrives.
 */
#include "application/sale/contract_unit_price_cubit.h"

#include <algorithm>
#include <utility>

#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {

ContractUnitPriceCubit::ContractUnitPriceCubit(std::shared_ptr<ContractUnitPriceService> prices, BackgroundCalls calls)
    : StateHolder(ContractUnitPriceState{}), prices_(std::move(prices)), calls_(std::move(calls)) {}

void ContractUnitPriceCubit::getContractUnitPrice(const std::optional<std::string>& customerCode, bool isLoadMore,
                                                  bool isRefresh) {
    if (!customerCode) return;
    operations_.enqueue(
        "getContractUnitPrice",
        [this, code = *customerCode, isLoadMore, isRefresh](const Handle& op) {
            ContractUnitPriceState loading = state();
            if (isLoadMore) loading.isLoadMore = true;
            if (isRefresh) {
                loading.isLoadMore = false;
                // Only read_ is emptied: the old rows stay on show until a new first page replaces
                // them, also when the read fails.
                read_.clear();
            }
            loading.isLoading = true;
            emit(std::move(loading));
            // Taken when the operation runs, not when it was asked for, so it counts the rows of
            // the reads before it. With 20 rows held the next page starts at 20; after a refresh
            // has emptied read_ it starts at 0.
            const int offset = static_cast<int>(read_.size());
            calls_.run(
                [prices = prices_, code, offset] { return prices->getListStrategyProductByCustomerCode(code, offset); },
                op.finish([this](std::vector<ContractProductDto> page) {
                    for (auto& price : page) read_.push_back(std::move(price));
                    ContractUnitPriceState next = state();
                    next.isLoading = false;
                    next.outcome = next.outcome.cleared();
                    next.contractUnitPrice = read_;
                    emit(std::move(next));
                }),
                op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("getContractUnitPrice: {}", describeFailure(error));
            ContractUnitPriceState next = state();
            next.isLoading = false;
            next.outcome = next.outcome.next(S::current().err_com_007());
            emit(std::move(next));
        });
}

void ContractUnitPriceCubit::clearData() {
    operations_.enqueue("clearData", [this](const Handle& op) {
        read_.clear();
        ContractUnitPriceState next = state();
        next.isLoadMore = false;
        next.contractUnitPrice.clear();
        emit(std::move(next));
        op.done();
    });
}

void ContractUnitPriceCubit::updateListData(const ContractProductDto& price) {
    // After a read under way: its page may list the product already.
    operations_.enqueue("updateListData", [this, price](const Handle& op) {
        const auto moveToTop = [&price](std::vector<ContractProductDto>& list) {
            const auto same = std::find_if(list.begin(), list.end(), [&price](const ContractProductDto& shown) {
                return shown.productCodeRM == price.productCodeRM;
            });
            if (same != list.end()) list.erase(same);
            list.insert(list.begin(), price);
        };
        // Both lists are changed because they can differ: after a failed refresh read_ is empty
        // while the old rows are still shown.
        moveToTop(read_);
        ContractUnitPriceState next = state();
        moveToTop(next.contractUnitPrice);
        emit(std::move(next));
        op.done();
    });
}

}  // namespace pos
