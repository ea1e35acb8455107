/*
 * Connects the pager and its arrows to the table source. Page requests pass through goTo to the
 * source, and the selection moves only when the source reports its current page. The arrows are
 * worked out from the pager's own count and selection, so each callback updates the pager before
 * it calls updateArrows.
 */
#include "presentation/shared_feature/table2/default_data_grid_footer.h"

#include <QHBoxLayout>
#include <QTimer>

#include "platform/debug_log.h"
#include "presentation/shared_feature/table2/data_pager.h"

namespace pos {

DefaultDataGridFooter::DefaultDataGridFooter(std::shared_ptr<TableSource> source, QWidget* parent)
    : QWidget(parent),
      source_(std::move(source)),
      controls_(new QWidget(this)),
      pager_(new DataPager),
      back_(new PagerArrowButton(PagerArrowButton::Direction::back)),
      forward_(new PagerArrowButton(PagerArrowButton::Direction::forward)) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(controls_);
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(8, 0, 8, 0);
    row->addStretch(1);
    row->addWidget(back_);
    row->addWidget(pager_);
    row->addWidget(forward_);

    connect(back_, &QAbstractButton::clicked, this, [this] { goTo(source_->currentPage() - 1); });
    connect(forward_, &QAbstractButton::clicked, this, [this] { goTo(source_->currentPage() + 1); });
    connect(pager_, &DataPager::pageRequested, this, &DefaultDataGridFooter::goTo);

    TableManagerBase& manager = source_->tableManager();
    subscriptions_.push_back(manager.pageCount([this](const int64_t& count) { showPageCount(count); }));
    subscriptions_.push_back(source_->listenCurrentPage([this](const int& page) {
        pager_->setSelectedPage(page);
        updateArrows();
    }));
    // Disabling the container rests all the controls at once. Enabling it again leaves an arrow
    // that updateArrows disabled as it was.
    subscriptions_.push_back(manager.isLoading([this](const bool& loading) { controls_->setEnabled(!loading); }));
}

bool DefaultDataGridFooter::showsControls() const { return !controls_->isHidden(); }

void DefaultDataGridFooter::showPageCount(int64_t count) {
    pager_->setPageCount(count);
    updateArrows();
    controls_->setHidden(count == 0);
    if (count == 0) return;
    debugLog()->debug("table footer: {} records", count);
    // onPagingReady is put off to the event loop, so it runs after this callback has returned.
    // With this as the context, the call is dropped if the footer is destroyed first.
    QTimer::singleShot(0, this, [this] { source_->tableManager().onPagingReady(); });
}

void DefaultDataGridFooter::updateArrows() {
    back_->setEnabled(pager_->selectedPage() > 0);
    forward_->setEnabled(pager_->selectedPage() + 1 < pager_->pageCount());
}

void DefaultDataGridFooter::goTo(int page) {
    // Requests outside the pages are dropped here: with 5 pages only 0 to 4 pass, and with none
    // nothing does.
    if (page < 0 || page >= pager_->pageCount()) return;
    source_->handlePageChange(source_->currentPage(), page);
}

}  // namespace pos
