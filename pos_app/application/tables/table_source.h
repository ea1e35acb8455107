#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "application/outcome.h"
#include "application/tables/grid_row.h"
#include "application/tables/table_manager_base.h"
#include "platform/latest.h"
#include "platform/listeners.h"
#include "platform/subscription.h"

namespace pos {

// Where a table stands with its first load.
enum class TableLoadStatus {
    idle,     // nothing asked yet
    loading,  // counting and fetching the first page
    empty,    // loaded, no records
    failed,   // the load failed; the records held before are kept
    ready,    // loaded, records on display
};

// What a table's loads have come to, published whole after each change.
struct TableState {
    TableLoadStatus status = TableLoadStatus::idle;
    // The page on display (from 0); a new search shows page 0 again.
    int page = 0;
    // The records the last first load counted; 0 for a table that does not page.
    int64_t total = 0;
    // A load, a page change or a load at the end is on its way.
    bool busy = false;
    // The paged grid loads more rows at its end.
    bool loadingMore = false;
    // The last page change or load at the end failed; the rows and page on
    // display stay until the next one ends well.
    bool laterLoadFailed = false;
    // Page changes and loads at the end that have ended, shown or not.
    int laterLoadsEnded = 0;
    // How the last failure went: its catalog message, empty once an
    // operation ends well; each failure takes a new serial.
    Outcome outcome;

    bool operator==(const TableState&) const = default;
};

// How the grid rows last changed: all of them, rows added at the end, or a
// run of rows (the source's lastSplice) about to be replaced and replaced.
enum class GridChange { replaced, appended, splicing, spliced };

// A run of rows replaced where it stands: from `first`, `removed` rows give
// way to `inserted` rows. Either rows come (none removed), go (none inserted)
// or change one for one (as many of each); every other row is the row it
// was, those after the run moved with it.
struct GridSplice {
    int first = 0;
    int removed = 0;
    int inserted = 0;
};

// A table's data source as its views see it, whatever its records: the grid
// rows, the state of its loads and the handlers the pager and the paged grid
// call. UI thread only.
class TableSource {
public:
    virtual ~TableSource() = default;
    TableSource() = default;
    TableSource(const TableSource&) = delete;
    TableSource& operator=(const TableSource&) = delete;

    virtual TableManagerBase& tableManager() = 0;
    virtual const TableManagerBase& tableManager() const = 0;

    // One grid row per record on display, in order.
    const std::vector<GridRow>& rows() const { return rows_; }
    // The run of rows the last GridChange::splicing and ::spliced are about.
    const GridSplice& lastSplice() const { return lastSplice_; }
    // Called after the rows change (the grid redraws).
    Subscription listen(std::function<void(const GridChange&)> listener) { return listeners_.add(std::move(listener)); }

    // Rebuilds the grid rows from the manager's records and tells the listeners.
    virtual void notify() = 0;

    // Counts (when paging) and loads the first page.
    virtual void load() = 0;

    // The pager's handler: false, fetching nothing, when the pages are equal or
    // another load is on its way; otherwise starts loading `newPage` and
    // answers true. The loading flag is up meanwhile; the state tells how it
    // ended.
    virtual bool handlePageChange(int oldPage, int newPage) = 0;

    // The paged grid's handler at its end: false when the table cannot load
    // more or another load is on its way; otherwise as handlePageChange.
    virtual bool handleLoadMoreRows() { return false; }

    const TableState& state() const { return state_.value().value(); }
    Subscription listenState(std::function<void(const TableState&)> listener) {
        return state_.listen(std::move(listener));
    }

    // The fields of the state alone, for views that watch one of them.
    TableLoadStatus status() const { return state().status; }
    Subscription listenStatus(std::function<void(const TableLoadStatus&)> listener) {
        return status_.listen(std::move(listener));
    }
    int currentPage() const { return state().page; }
    Subscription listenCurrentPage(std::function<void(const int&)> listener) {
        return currentPage_.listen(std::move(listener));
    }
    bool loadingMore() const { return state().loadingMore; }
    Subscription listenLoadingMore(std::function<void(const bool&)> listener) {
        return loadingMore_.listen(std::move(listener));
    }
    bool laterLoadFailed() const { return state().laterLoadFailed; }
    Subscription listenLaterLoadFailed(std::function<void(const bool&)> listener) {
        return laterLoadFailed_.listen(std::move(listener));
    }

protected:
    void setRows(std::vector<GridRow> rows, GridChange change) {
        rows_ = std::move(rows);
        listeners_.notify(change);
    }
    // Rows [first, first + removed) give way to `inserted`, in place: the
    // rows that come or go after the ones replaced one for one, then those,
    // so a view learns of each step with the rows it already knows.
    void spliceRows(int first, int removed, std::vector<GridRow> inserted) {
        const int count = static_cast<int>(inserted.size());
        const int kept = std::min(removed, count);
        if (removed != count) {
            announceSplice(GridSplice{first + kept, removed - kept, count - kept}, [&] {
                const auto at = rows_.begin() + first + kept;
                rows_.insert(rows_.erase(at, at + (removed - kept)), std::make_move_iterator(inserted.begin() + kept),
                             std::make_move_iterator(inserted.end()));
            });
        }
        if (kept > 0) {
            announceSplice(GridSplice{first, kept, kept},
                           [&] { std::move(inserted.begin(), inserted.begin() + kept, rows_.begin() + first); });
        }
    }
    void appendRows(std::vector<GridRow> rows) {
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        listeners_.notify(GridChange::appended);
    }

    // Publishes `next` unless it is the state already held, then each field
    // that changed to its own listeners, the status last. A listener may
    // publish again: each field goes out as it stands when its turn comes.
    void publish(TableState next) {
        if (next == state()) return;
        state_.add(std::move(next));
        publishChange(currentPage_, state().page);
        publishChange(loadingMore_, state().loadingMore);
        publishChange(laterLoadFailed_, state().laterLoadFailed);
        publishChange(status_, state().status);
    }

private:
    template <typename Edit>
    void announceSplice(GridSplice splice, Edit edit) {
        lastSplice_ = splice;
        listeners_.notify(GridChange::splicing);
        edit();
        listeners_.notify(GridChange::spliced);
    }

    template <typename T>
    static void publishChange(Latest<T>& subject, const T& value) {
        if (subject.value() != value) subject.add(value);
    }

    std::vector<GridRow> rows_;
    GridSplice lastSplice_;
    Listeners<GridChange> listeners_;
    Latest<TableState> state_{TableState{}};
    Latest<TableLoadStatus> status_{TableLoadStatus::idle};
    Latest<int> currentPage_{0};
    Latest<bool> loadingMore_{false};
    Latest<bool> laterLoadFailed_{false};
};

}  // namespace pos
