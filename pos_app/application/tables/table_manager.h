#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "application/tables/base_table_manager.h"
#include "application/tables/table_record.h"
#include "domain/repositories/table_handler_mixin.h"

namespace pos {

struct TableManagerOptions {
    bool isPaging = false;
    int pageSize = TableManagerBase::defaultPageSize;
};

// The general manager: the records on display, asked of a row source page by
// page (paging) or all at once.
template <typename RowT, typename QueryT>
class TableManager : public BaseTableManager<RowT, QueryT> {
public:
    using Row = RowT;
    using Query = QueryT;
    using Provider = TableHandlerMixin<Row, Query>;

    // std::invalid_argument without a row source or with a page size below 1.
    TableManager(ColumnEntries columns, std::shared_ptr<Provider> provider, TableManagerOptions options = {},
                 std::vector<Row> data = {})
        : BaseTableManager<Row, Query>(std::move(columns), options.isPaging, options.pageSize),
          data_(std::move(data)),
          provider_(std::move(provider)) {
        if (!provider_) throw std::invalid_argument("a table manager needs a row source");
    }

    const std::vector<Row>& data() const override { return data_; }
    void add(Row row) override { data_.push_back(std::move(row)); }
    void update(std::vector<Row> rows) override { data_ = std::move(rows); }

    // std::out_of_range for a position outside the records.
    void removeAt(std::size_t position) {
        if (position >= data_.size()) throw std::out_of_range("no table record at " + std::to_string(position));
        data_.erase(data_.begin() + static_cast<std::ptrdiff_t>(position));
    }

    // Puts `row` in place of the first record with its id and answers the job
    // that stores it through the row source. std::out_of_range when no record
    // has that id: callers pass records taken from the table.
    [[nodiscard]] TableJob<void> updateElement(Row row) {
        for (auto& held : data_) {
            if (tableRowId(held) == tableRowId(row)) {
                held = row;
                return [provider = provider_, row = std::move(row)] { provider->update(row); };
            }
        }
        throw std::out_of_range("no table record has the id of the updated one");
    }

    TableJob<int64_t> countRecords(const Query& query) const override {
        return [provider = provider_, query] { return provider->countRecords(query); };
    }

    TableJob<std::vector<Row>> getFirstPage(const Query& query) const override {
        if (!this->isPaging()) return [provider = provider_, query] { return provider->getAllByQuery(query); };
        return getPage(0, query);
    }

    TableJob<std::vector<Row>> getPage(int page, const Query& query) const override {
        return [provider = provider_, pagination = this->pagination().copyWith(page), query] {
            return provider->getPaginationData(pagination, query);
        };
    }

protected:
    const std::shared_ptr<Provider>& provider() const { return provider_; }

private:
    std::vector<Row> data_;
    std::shared_ptr<Provider> provider_;
};

}  // namespace pos
