#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "application/catalog/enter_money_customer_service.h"
#include "application/tables/base_table_manager.h"
#include "domain/core/basic_query.h"
#include "platform/latest.h"

namespace pos {

// The unpaid-orders lookup's rows: pages of 10 debtors asked of the
// enter-money service, grown at the table's end; it never counts, so the
// table shows no pager. It also remembers the customer last chosen.
class SearchCustomerTableManager : public BaseTableManager<EnterMoneyCustomerDto, BasicQuery> {
public:
    SearchCustomerTableManager(ColumnEntries columns, std::shared_ptr<EnterMoneyCustomerService> service)
        : BaseTableManager(std::move(columns), true, EnterMoneyCustomerService::kDebtorPageSize),
          service_(std::move(service)) {}

    const std::vector<Row>& data() const override { return data_; }
    void add(Row row) override { data_.push_back(std::move(row)); }
    void update(std::vector<Row> rows) override { data_ = std::move(rows); }

    TableJob<int64_t> countRecords(const Query&) const override {
        return [] { return int64_t{0}; };
    }
    TableJob<std::vector<Row>> getFirstPage(const Query& query) const override { return getPage(0, query); }
    TableJob<std::vector<Row>> getPage(int page, const Query& query) const override {
        return [service = service_, term = query.searchTerm, page] { return service->searchDebtors(term, page); };
    }

    void setSelectedItem(const EnterMoneyCustomerDto& customer) { selected_.add(customer); }
    std::optional<EnterMoneyCustomerDto> selectedItem() const { return selected_.value(); }
    // For each customer chosen from then on (and the current one): whether it is row `rowId`'s.
    Subscription getIsSelectedItemStream(int64_t rowId, std::function<void(const bool&)> listener) {
        return selected_.listen([rowId, listener = std::move(listener)](const EnterMoneyCustomerDto& customer) {
            listener(customer.idRM == rowId);
        });
    }

    void dispose() override {
        selected_ = Latest<EnterMoneyCustomerDto>();
        BaseTableManager::dispose();
    }

private:
    std::shared_ptr<EnterMoneyCustomerService> service_;
    std::vector<Row> data_;
    Latest<EnterMoneyCustomerDto> selected_;
};

}  // namespace pos
