#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "application/tables/table_manager_base.h"

namespace pos {

// A call a table makes to its row source, to be run off the UI thread. It
// holds everything it needs by value or shared ownership, never the table.
template <typename T>
using TableJob = std::function<T()>;

// The interface of every table manager over records of type Row found by a
// Query. The calls to the row source come back as jobs that the data source
// runs on a worker; the rest runs on the UI thread.
template <typename RowT, typename QueryT>
class BaseTableManager : public TableManagerBase {
public:
    using Row = RowT;
    using Query = QueryT;

    using TableManagerBase::TableManagerBase;

    // The records on display.
    virtual const std::vector<Row>& data() const = 0;
    virtual void add(Row row) = 0;
    // The records become the records on display.
    virtual void update(std::vector<Row> rows) = 0;

    [[nodiscard]] virtual TableJob<int64_t> countRecords(const Query& query) const = 0;
    // Paging: page 0; otherwise every record for the query.
    [[nodiscard]] virtual TableJob<std::vector<Row>> getFirstPage(const Query& query) const = 0;
    [[nodiscard]] virtual TableJob<std::vector<Row>> getPage(int page, const Query& query) const = 0;

    // The end of a page change: the fetched page becomes the records on
    // display. A manager that publishes its records publishes them in update.
    virtual void showNewPage([[maybe_unused]] int page, std::vector<Row> rows) { update(std::move(rows)); }

    std::size_t recordCount() const override { return data().size(); }
};

}  // namespace pos
