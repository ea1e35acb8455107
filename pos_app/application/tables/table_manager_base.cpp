/*
 * Holds the paging arithmetic and the two replayed values, loading flag and page count, that a
 * table's views listen to. A record count enters through setNumberOfRecord, is rounded up to whole
 * pages and published. Once dispose has run, the setters publish nothing and a new listener gets
 * an empty subscription.
 */
#include "application/tables/table_manager_base.h"

#include <stdexcept>
#include <utility>

#include "platform/debug_log.h"

namespace pos {

TableManagerBase::TableManagerBase(ColumnEntries columns, bool isPaging, int pageSize)
    : columns_(std::move(columns)), isPaging_(isPaging), pagination_{0, pageSize} {
    // Checked before the first pageCountFor, which divides by the page size.
    if (pageSize < 1) throw std::invalid_argument("a table's page size must be at least 1");
    pageCount_.add(pageCountFor(numberOfRecords_, pageSize));
}

Subscription TableManagerBase::isLoading(std::function<void(const bool&)> listener) {
    if (disposed_) return {};
    return loading_.listen(std::move(listener));
}

void TableManagerBase::setLoading(bool value) {
    if (disposed_) return;
    loading_.add(value);
}

Subscription TableManagerBase::pageCount(std::function<void(const int64_t&)> listener) {
    if (disposed_) return {};
    return pageCount_.listen(std::move(listener));
}

void TableManagerBase::setNumberOfRecord(int64_t records) {
    numberOfRecords_ = records;
    debugLog()->debug("table: {} records to page through", records);
    if (disposed_) return;
    pageCount_.add(pageCountFor(records, pagination_.pageSize));
}

int64_t TableManagerBase::pageCountFor(int64_t records, int pageSize) {
    if (records <= 0) return 0;
    // Rounds up in integers: 21 records at 10 a page give 30 / 10 = 3, and 20 give 29 / 10 = 2.
    return (records + pageSize - 1) / pageSize;
}

void TableManagerBase::dispose() {
    disposed_ = true;
    // Fresh subjects with the last values: the old listeners' entries go with the old ones.
    loading_ = Latest<bool>(loading());
    pageCount_ = Latest<int64_t>(currentPageCount());
}

}  // namespace pos
