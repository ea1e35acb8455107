#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "application/catalog/customer_service.h"
#include "application/tables/growing_table_manager.h"
#include "domain/dtos/customer_dto.h"
#include "platform/latest.h"

namespace pos::member_finder {

// The member finder's rows: pages of the members the member search finds
// (20 read a page). It keeps the one member selected, also when a new term no
// longer lists it; nothing clears the selection but selecting another.
class SearchCustomerTableManager : public GrowingTableManager<CustomerDto> {
public:
    SearchCustomerTableManager(ColumnEntries columns, std::shared_ptr<CustomerService> members)
        : GrowingTableManager(std::move(columns), CustomerService::kPageSize), members_(std::move(members)) {}

    // A failed read is thrown on: the table says the search failed.
    TableJob<std::vector<Row>> getPage(int page, const Query& query) const override {
        return [members = members_, term = query.searchTerm, page] { return members->searchPage(term, page); };
    }

    void setSelectedItem(const CustomerDto& member) { selected_.add(member); }
    // The member selected; none before the first selection.
    const std::optional<CustomerDto>& current() const { return selected_.value(); }
    // For the current selection and each later one: whether it is the member with id `id`.
    Subscription listenIsSelected(int64_t id, std::function<void(bool)> listener) {
        return selected_.listen(
            [id, listener = std::move(listener)](const CustomerDto& member) { listener(member.idRM == id); });
    }

    void dispose() override {
        selected_ = Latest<CustomerDto>();
        GrowingTableManager::dispose();
    }

private:
    std::shared_ptr<CustomerService> members_;
    Latest<CustomerDto> selected_;
};

}  // namespace pos::member_finder
