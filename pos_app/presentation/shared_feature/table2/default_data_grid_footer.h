#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "application/tables/table_source.h"

namespace pos {

class DataPager;
class PagerArrowButton;

// The pager footer under a paging grid. It follows the manager's page count:
// nothing at 0 pages; otherwise, at the right, a back arrow, the page numbers
// and a forward arrow. A page asked for goes to the data source's page-change
// handler; the selection follows the page the source shows. The controls rest
// while the table loads.
class DefaultDataGridFooter : public QWidget {
    Q_OBJECT
public:
    explicit DefaultDataGridFooter(std::shared_ptr<TableSource> source, QWidget* parent = nullptr);

    DataPager* pager() const { return pager_; }
    PagerArrowButton* backButton() const { return back_; }
    PagerArrowButton* forwardButton() const { return forward_; }
    // False while the page count is 0.
    bool showsControls() const;

private:
    void showPageCount(int64_t count);
    void updateArrows();
    void goTo(int page);

    std::shared_ptr<TableSource> source_;
    QWidget* controls_;
    DataPager* pager_;
    PagerArrowButton* back_;
    PagerArrowButton* forward_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace pos
