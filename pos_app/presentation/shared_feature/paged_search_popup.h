#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QHideEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "application/catalog/paged_search_cubit.h"
#include "design_system_widgets/paged_search_list.h"
#include "generated/s.h"
#include "platform/subscription.h"

namespace pos {

// A popup over a field: a search field over a paged list whose pages its
// search holder reads. It ends with the row tapped, or with none when a tap
// lands outside it; either way it goes once it is hidden.
template <typename Row>
class PagedSearchPopup : public QWidget {
public:
    using Pages = typename PagedSearchCubit<Row>::Pages;
    using Done = std::function<void(const std::optional<Row>&)>;

    // `settings` without its empty text: the catalog's "no data" is shown.
    // `search` outlives the popup.
    PagedSearchPopup(const PagedSearchListBase::Settings& settings, PagedSearchCubit<Row>& search,
                     std::function<QWidget*(const Row&)> buildRow, QWidget* parent)
        : QWidget(parent, Qt::Popup), height_(settings.height) {
        typename PagedSearchList<Row>::Params params;
        params.settings = settings;
        params.settings.emptyText = QString::fromStdString(S::current().inf_com_007());
        params.fetchPage = [this, &search](const QString& searched, int page, typename PagedSearchList<Row>::Rows rows,
                                           typename PagedSearchList<Row>::Failed failed) {
            asked_.emplace(search.ask(searched.toStdString(), page), Asked{std::move(rows), std::move(failed)});
        };
        params.buildRow = std::move(buildRow);
        params.onPicked = [this](const Row& row) {
            if (ended_) return;
            ended_ = true;
            auto done = std::move(done_);
            hide();
            if (done) done(row);
        };
        // Only the pages this popup asked for reach its list.
        listening_ = search.listen([this](const PagedSearchState<Row>& page) {
            const auto asked = asked_.find(page.asked);
            if (asked == asked_.end()) return;
            const Asked answer = std::move(asked->second);
            asked_.erase(asked);
            if (page.outcome.failed()) {
                answer.failed(QString::fromStdString(page.outcome.failure));
            } else {
                answer.rows(page.rows);
            }
        });
        list_ = new PagedSearchList<Row>(std::move(params));
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list_);
    }
    ~PagedSearchPopup() override { listening_.cancel(); }

    PagedSearchList<Row>* list() const { return list_; }

protected:
    // Opens over `field`, as wide as it, from `top` in the field's own
    // coordinates; moved up when it would leave the screen. `done` hears the
    // row tapped, or none.
    void openOverAt(QWidget* field, int top, Done done) {
        done_ = std::move(done);
        QPoint topLeft = field->mapToGlobal(QPoint(0, top));
        const QRect screen = field->screen() ? field->screen()->availableGeometry() : QRect();
        if (screen.isValid() && topLeft.y() + height_ > screen.bottom()) topLeft.setY(screen.bottom() - height_);
        setGeometry(QRect(topLeft, QSize(field->width(), height_)));
        show();
        activateWindow();
    }

    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        deleteLater();
        if (ended_) return;
        ended_ = true;
        auto done = std::move(done_);
        if (done) done(std::nullopt);
    }

private:
    // Where the answer to one of the list's askings goes.
    struct Asked {
        typename PagedSearchList<Row>::Rows rows;
        typename PagedSearchList<Row>::Failed failed;
    };

    int height_;
    PagedSearchList<Row>* list_;
    std::map<int, Asked> asked_;
    Subscription listening_;
    Done done_;
    bool ended_ = false;
};

}  // namespace pos
