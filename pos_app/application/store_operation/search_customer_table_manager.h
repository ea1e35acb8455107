#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "application/catalog/enter_money_customer_service.h"
#include "application/tables/growing_table_manager.h"
#include "platform/latest.h"

namespace pos {

// The unpaid-orders lookup's rows: pages of 10 debtors asked of the
// enter-money service. It also remembers the customer last chosen.
class SearchCustomerTableManager : public GrowingTableManager<EnterMoneyCustomerDto> {
public:
    SearchCustomerTableManager(ColumnEntries columns, std::shared_ptr<EnterMoneyCustomerService> service)
        : GrowingTableManager(std::move(columns), EnterMoneyCustomerService::kDebtorPageSize),
          service_(std::move(service)) {}

    TableJob<std::vector<Row>> getPage(int page, const Query& query) const override {
        return [service = service_, term = query.searchTerm, page] { return service->searchDebtors(term, page); };
    }

    void setSelectedItem(const EnterMoneyCustomerDto& customer) { selected_.add(customer); }
    std::optional<EnterMoneyCustomerDto> selectedItem() const { return selected_.value(); }
    // For each customer chosen from then on (and the current one): whether it is row `rowId`'s.
    Subscription listenIsSelected(int64_t rowId, std::function<void(bool)> listener) {
        return selected_.listen([rowId, listener = std::move(listener)](const EnterMoneyCustomerDto& customer) {
            listener(customer.idRM == rowId);
        });
    }

    void dispose() override {
        selected_ = Latest<EnterMoneyCustomerDto>();
        GrowingTableManager::dispose();
    }

private:
    std::shared_ptr<EnterMoneyCustomerService> service_;
    Latest<EnterMoneyCustomerDto> selected_;
};

}  // namespace pos
