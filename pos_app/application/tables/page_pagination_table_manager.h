#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "application/tables/table_manager.h"

namespace pos {

// A paging manager that never counts: its page count falls to 0 as soon as a
// table loads it, so its table shows no pager and grows by loading more rows.
template <typename RowT, typename QueryT>
class PagePaginationTableManager : public TableManager<RowT, QueryT> {
public:
    using Row = RowT;
    using Query = QueryT;

    PagePaginationTableManager(ColumnEntries columns, std::shared_ptr<TableHandlerMixin<Row, Query>> provider,
                               int pageSize = TableManagerBase::defaultPageSize, std::vector<Row> data = {})
        : TableManager<Row, Query>(std::move(columns), std::move(provider), TableManagerOptions{true, pageSize},
                                   std::move(data)) {}

    TableJob<int64_t> countRecords(const Query&) const override {
        return [] { return int64_t{0}; };
    }
};

}  // namespace pos
