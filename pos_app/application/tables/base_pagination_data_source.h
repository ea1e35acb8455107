#pragma once

#include <cstddef>
#include <exception>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "application/tables/base_table_data_source.h"

namespace pos {

// A data source whose grid grows at its end: the paged grid asks it for the
// next page when the cashier scrolls there.
template <typename RowT, typename QueryT>
class BasePaginationDataSource : public BaseTableDataSource<RowT, QueryT> {
public:
    using Base = BaseTableDataSource<RowT, QueryT>;
    using Row = RowT;
    using Query = QueryT;
    using Base::Base;

    // The next page is the one after the rows on display: page
    // ceil(records / page size) when they start at page 0. A short last page
    // makes that the page after the end, which brings nothing.
    bool handleLoadMoreRows() override {
        if (!this->idle()) return false;
        this->enqueue(
            "load more rows",
            [this](const OperationQueue::Handle& op) {
                this->markBusy(true);
                auto& manager = this->manager();
                const int pageSize = manager.pageSize();
                const auto shown = static_cast<int>(manager.data().size());
                const int page = this->currentPage() + (shown + pageSize - 1) / pageSize;
                debugLog()->debug("load more rows: page {}", page);
                this->template runJob<std::vector<Row>>(
                    [&] { return manager.getPage(page, this->query()); }, op.finish([this](std::vector<Row> rows) {
                        auto& held = this->manager();
                        const std::size_t first = held.data().size();
                        std::vector<Row> grown = held.data();
                        grown.insert(grown.end(), std::make_move_iterator(rows.begin()),
                                     std::make_move_iterator(rows.end()));
                        held.update(std::move(grown));
                        this->appendRows(this->buildRows(first));
                        held.onNotify();
                        this->endLaterLoad(nullptr, this->currentPage());
                    }),
                    op.failure());
            },
            [this](std::exception_ptr failure) {
                debugLog()->error("loading more rows failed, the rows on display stay: {}", describeFailure(failure));
                this->endLaterLoad(failure, this->currentPage());
            });
        return true;
    }
};

}  // namespace pos
