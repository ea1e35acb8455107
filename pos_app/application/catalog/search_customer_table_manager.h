#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "application/tables/growing_table_manager.h"
#include "domain/core/basic_query.h"
#include "domain/core/pagination.h"
#include "platform/latest.h"

namespace pos {

// A customer search's rows, read a page at a time by `readPage`: the member
// finder's members, the unpaid-orders lookup's debtors. It keeps the one
// customer selected, also when a new term no longer lists it; nothing clears
// the selection but selecting another.
template <typename Customer>
class SearchCustomerTableManager : public GrowingTableManager<Customer> {
public:
    // Runs on the table's worker. A failed read is thrown on: the table says the search failed.
    using ReadPage = std::function<std::vector<Customer>(const std::optional<std::string>& term, int page)>;

    SearchCustomerTableManager(ColumnEntries columns, int pageSize, ReadPage readPage)
        : GrowingTableManager<Customer>(std::move(columns), pageSize,
                                        [read = std::move(readPage)](const BasicQuery& query, const Pagination& page) {
                                            return read(query.searchTerm, page.page);
                                        }) {}

    void setSelectedItem(const Customer& customer) { selected_.add(customer); }
    // The customer selected; none before the first selection.
    const std::optional<Customer>& selectedItem() const { return selected_.value(); }
    // For the current selection and each later one: whether it is the customer with id `id`.
    Subscription listenIsSelected(int64_t id, std::function<void(bool)> listener) {
        return selected_.listen(
            [id, listener = std::move(listener)](const Customer& customer) { listener(customer.idRM == id); });
    }

    void dispose() override {
        selected_ = Latest<Customer>();
        GrowingTableManager<Customer>::dispose();
    }

private:
    Latest<Customer> selected_;
};

}  // namespace pos
