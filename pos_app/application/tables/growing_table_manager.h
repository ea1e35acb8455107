#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "application/tables/base_table_manager.h"
#include "domain/core/basic_query.h"
#include "domain/core/pagination.h"

namespace pos {

// Rows found by a query, grown a page at a time at the table's end as it
// scrolls. It never counts, so the table shows no pager; `readPage` reads the
// page the table asks for.
template <typename RowT, typename QueryT = BasicQuery>
class GrowingTableManager : public BaseTableManager<RowT, QueryT> {
public:
    using Row = RowT;
    using Query = QueryT;
    // Runs on the table's worker. A failed read is thrown on: the table says the search failed.
    using ReadPage = std::function<std::vector<Row>(const Query& query, const Pagination& page)>;

    // std::invalid_argument without a page reader or with a page size below 1.
    GrowingTableManager(ColumnEntries columns, int pageSize, ReadPage readPage)
        : BaseTableManager<Row, Query>(std::move(columns), true, pageSize), readPage_(std::move(readPage)) {
        if (!readPage_) throw std::invalid_argument("a growing table needs a page reader");
    }

    const std::vector<Row>& data() const override { return data_; }
    void add(Row row) override { data_.push_back(std::move(row)); }
    void update(std::vector<Row> rows) override { data_ = std::move(rows); }

    TableJob<int64_t> countRecords(const Query&) const override {
        return [] { return int64_t{0}; };
    }
    TableJob<std::vector<Row>> getFirstPage(const Query& query) const override { return getPage(0, query); }
    TableJob<std::vector<Row>> getPage(int page, const Query& query) const override {
        return [read = readPage_, query, pagination = this->pagination().copyWith(page)] {
            return read(query, pagination);
        };
    }

private:
    ReadPage readPage_;
    std::vector<Row> data_;
};

}  // namespace pos
