#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "application/tables/base_table_manager.h"
#include "domain/core/basic_query.h"

namespace pos {

// Rows found by a search term, grown a page at a time at the table's end as it
// scrolls. It never counts, so the table shows no pager; the manager names
// the page it reads (getPage).
template <typename RowT>
class GrowingTableManager : public BaseTableManager<RowT, BasicQuery> {
public:
    using Row = RowT;
    using Query = BasicQuery;

    GrowingTableManager(ColumnEntries columns, int pageSize)
        : BaseTableManager<Row, Query>(std::move(columns), true, pageSize) {}

    const std::vector<Row>& data() const override { return data_; }
    void add(Row row) override { data_.push_back(std::move(row)); }
    void update(std::vector<Row> rows) override { data_ = std::move(rows); }

    TableJob<int64_t> countRecords(const Query&) const override {
        return [] { return int64_t{0}; };
    }
    TableJob<std::vector<Row>> getFirstPage(const Query& query) const override { return this->getPage(0, query); }

private:
    std::vector<Row> data_;
};

}  // namespace pos
