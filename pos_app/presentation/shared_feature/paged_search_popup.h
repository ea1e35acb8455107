#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QHideEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "application/background_calls.h"
#include "design_system_widgets/paged_search_list.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {

// A popup over a field: a search field over a paged list whose pages are read
// on the store worker. It ends with the row tapped, or with none when a tap
// lands outside it; either way it goes once it is hidden.
template <typename Row>
class PagedSearchPopup : public QWidget {
public:
    // Page `page` (from 0) of the rows matching a term; runs on the store worker.
    using Pages = std::function<std::vector<Row>(const std::string& term, int page)>;
    using Done = std::function<void(const std::optional<Row>&)>;

    // `settings` without its empty text: the catalog's "no data" is shown.
    PagedSearchPopup(const PagedSearchListBase::Settings& settings, Pages pages, BackgroundCalls& calls,
                     std::function<QWidget*(const Row&)> buildRow, QWidget* parent)
        : QWidget(parent, Qt::Popup), height_(settings.height) {
        typename PagedSearchList<Row>::Params params;
        params.settings = settings;
        params.settings.emptyText = QString::fromStdString(S::current().inf_com_007());
        params.fetchPage = [pages = std::move(pages), &calls](const QString& searched, int page,
                                                              typename PagedSearchList<Row>::Rows rows,
                                                              typename PagedSearchList<Row>::Failed failed) {
            debugLog()->info("search list: page {} for \"{}\"", page, searched.toStdString());
            calls.run([pages, term = searched.toStdString(), page] { return pages(term, page); },
                      [rows = std::move(rows)](std::vector<Row> found) { rows(std::move(found)); },
                      [failed = std::move(failed)](std::exception_ptr error) {
                          debugLog()->error("search list: a page could not be read: {}", describeFailure(error));
                          // The cause stays in the log; the cashier reads the catalog's message.
                          failed(QString::fromStdString(S::current().err_com_007()));
                      });
        };
        params.buildRow = std::move(buildRow);
        params.onPicked = [this](const Row& row) {
            if (ended_) return;
            ended_ = true;
            auto done = std::move(done_);
            hide();
            if (done) done(row);
        };
        list_ = new PagedSearchList<Row>(std::move(params));
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list_);
    }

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
    int height_;
    PagedSearchList<Row>* list_;
    Done done_;
    bool ended_ = false;
};

}  // namespace pos
