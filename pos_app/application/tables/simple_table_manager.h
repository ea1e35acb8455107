#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "application/tables/base_table_manager.h"
#include "domain/core/not_implemented_error.h"
#include "platform/latest.h"

namespace pos {

// A fixed list shown without paging and without a row source: the screen hands
// it its records, and it publishes each new list on its data stream.
template <typename RowT, typename QueryT>
class SimpleTableManager : public BaseTableManager<RowT, QueryT> {
public:
    using Row = RowT;
    using Query = QueryT;

    SimpleTableManager(ColumnEntries columns, std::vector<Row> data)
        : BaseTableManager<Row, Query>(std::move(columns), false, TableManagerBase::defaultPageSize),
          data_(std::move(data)),
          dataStream_(data_) {}

    const std::vector<Row>& data() const override { return data_; }
    // Records are handed over whole, with update.
    void add(Row) override {}
    void update(std::vector<Row> rows) override {
        data_ = std::move(rows);
        dataStream_.add(data_);
    }

    // The current list, replayed to each new listener.
    Subscription dataStream(std::function<void(const std::vector<Row>&)> listener) {
        return dataStream_.listen(std::move(listener));
    }

    // A fixed list has no row source to ask.
    TableJob<int64_t> countRecords(const Query&) const override { throw NotImplementedError("countRecords"); }
    TableJob<std::vector<Row>> getFirstPage(const Query&) const override { throw NotImplementedError("getFirstPage"); }
    TableJob<std::vector<Row>> getPage(int, const Query&) const override { throw NotImplementedError("getPage"); }

    void dispose() override {
        BaseTableManager<Row, Query>::dispose();
        dataStream_ = Latest<std::vector<Row>>(data_);
    }

private:
    std::vector<Row> data_;
    Latest<std::vector<Row>> dataStream_;
};

}  // namespace pos
