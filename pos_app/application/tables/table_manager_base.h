#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "application/tables/column_config.h"
#include "domain/core/pagination.h"
#include "platform/latest.h"
#include "platform/subscription.h"

namespace pos {

// What every table manager holds whatever its records: the columns, whether
// it pages and by how many rows, the loading flag and the page count. The
// views read a manager through this part alone. UI thread only.
class TableManagerBase {
public:
    static constexpr int defaultPageSize = 10;

    // std::invalid_argument for a page size below 1.
    TableManagerBase(ColumnEntries columns, bool isPaging, int pageSize);
    virtual ~TableManagerBase() = default;
    TableManagerBase(const TableManagerBase&) = delete;
    TableManagerBase& operator=(const TableManagerBase&) = delete;

    const ColumnEntries& getColumnEntries() const { return columns_; }
    bool isPaging() const { return isPaging_; }
    int pageSize() const { return pagination_.pageSize; }
    // Page 0 with the page size; later pages are copies of it.
    const Pagination& pagination() const { return pagination_; }

    // The loading flag, replayed to each new listener; starts false.
    bool loading() const { return loading_.value().value_or(false); }
    Subscription isLoading(std::function<void(const bool&)> listener);
    void setLoading(bool value);

    // The page count, replayed to each new listener; starts at the count for one record.
    int64_t currentPageCount() const { return pageCount_.value().value_or(0); }
    Subscription pageCount(std::function<void(const int64_t&)> listener);
    int64_t numberOfRecords() const { return numberOfRecords_; }
    // Stores the number of records and publishes the page count it gives.
    void setNumberOfRecord(int64_t records);

    // ceil(records / pageSize); no records give no pages.
    static int64_t pageCountFor(int64_t records, int pageSize);

    // The number of records on display.
    virtual std::size_t recordCount() const = 0;

    // Called by the data source after every notify.
    virtual void onNotify() {}
    // Called by the paged table before it loads its first page, and by the
    // pager footer once it knows a non-zero page count.
    virtual void onPagingReady() {}

    // Closes the loading flag and the page count: their listeners hear nothing more.
    virtual void dispose();
    bool disposed() const { return disposed_; }

private:
    ColumnEntries columns_;
    bool isPaging_;
    Pagination pagination_;
    int64_t numberOfRecords_ = 1;
    Latest<bool> loading_{false};
    Latest<int64_t> pageCount_;
    bool disposed_ = false;
};

}  // namespace pos
