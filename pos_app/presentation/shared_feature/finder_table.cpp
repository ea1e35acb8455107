/*
 * Shows either a prompt or a paged table, depending on whether the current query has a term. The
 * first build waits until the widget is shown; after that each query passed to rebuild replaces
 * what is there with a new prompt or with a new source, grid and table. At most one of table_ and
 * prompt_ is set at a time. The search field made here reaches back into the table, so that Enter
 * can repeat a failed search.
 */
#include "presentation/shared_feature/finder_table.h"

#include <algorithm>
#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "generated/s.h"
#include "presentation/shared_feature/table2/base_pagination_data_grid.h"
#include "presentation/shared_feature/table2/base_pagination_data_table.h"
#include "utils/qt_background_calls.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

TextStyle headerStyle() {
    TextStyle style;
    style.size = 16;
    style.weight = 600;
    style.color = QColor(Qt::white);
    return style;
}

}  // namespace

FinderTable::FinderTable(std::shared_ptr<StoreWorker> worker, QString tableName, QWidget* parent)
    : QWidget(parent), worker_(std::move(worker)), tableName_(std::move(tableName)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void FinderTable::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first build cannot be done in the constructor, where the derived class's currentQuery
    // and sourceFor are not yet callable. A query that arrived before the first show has already
    // set built_, and showing the widget again keeps the table and its loaded rows.
    if (!built_) rebuild(currentQuery());
}

void FinderTable::retryFailed() {
    // With no table, or with a search that has not failed, this does nothing, so Enter does not
    // reload good results.
    if (table_ && table_->source().status() == TableLoadStatus::failed) table_->source().load();
}

AppTextFormField* FinderTable::makeSearchField(TextEditingController* controller, const QString& hint,
                                               std::function<void(const QString& typed)> onChanged) {
    AppTextFormFieldParams field;
    field.controller = controller;
    field.hint = hint;
    field.maxLines = 1;
    field.autoFocus = true;
    field.onChanged = std::move(onChanged);
    // The handler reads searchField_ when Enter is pressed, by which time the assignment below has
    // been made.
    field.onFieldSubmitted = [this](const QString&) {
        if (auto* line = qobject_cast<QLineEdit*>(searchField_->editor())) line->selectAll();
        retryFailed();
    };
    // The fonts have no glyph for a scanner mark.
    auto* scanIcon = new QLabel;
    scanIcon->setPixmap(AppAssets::svgPixmap(QString::fromLatin1(AppAssets::icBarCode), QSize(24, 24)));
    field.suffix = scanIcon;
    searchField_ = new AppTextFormField(std::move(field));
    return searchField_;
}

QString FinderTable::promptText() const { return QString::fromStdString(S::current().enter_text_to_search()); }

void FinderTable::rebuild(const BasicQuery& query) {
    built_ = true;
    if (table_) {
        layout()->removeWidget(table_);
        // Deletion waits for the event loop, so a call still running inside the old table can
        // return first. The pointer is cleared at once, so table() does not hand out a widget on
        // its way out.
        table_->deleteLater();
        table_ = nullptr;
    }
    if (prompt_) {
        layout()->removeWidget(prompt_);
        prompt_->deleteLater();
        prompt_ = nullptr;
    }
    if (!query.searchTerm || query.searchTerm->empty()) {
        // Nothing is searched until something is typed.
        auto* prompt = new StyledLabel(promptText(), TextStyles::textStyles(AppTheme::current()).titleMedium);
        prompt->setObjectName(QStringLiteral("enterTextToSearch"));
        prompt->setAlignment(Qt::AlignCenter);
        prompt_ = prompt;
        layout()->addWidget(prompt_);
        return;
    }
    // The area is divided into eleven row heights, and 220 stands in for a height that is still
    // small: 660 pixels give rows of 60, while 100 pixels give 220 / 11 = 20.
    const int rowHeight = std::max(height(), 220) / 11;
    std::shared_ptr<TableSource> source = sourceFor(query, qtCallsOn(worker_, this), rowHeight);
    DataGridOptions options;
    options.headerTextStyle = headerStyle();
    auto* grid = new BasePaginationDataGrid(source, rowHeight, rowHeight, std::move(options));
    // Grid and table share one source, which is made for this query alone, so rows of an earlier
    // term are not mixed in.
    table_ = new BasePaginationDataTable(source, grid);
    table_->setObjectName(tableName_);
    // Taps tick rows; the keys stay with the search field.
    grid->tableView()->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(table_);
}

}  // namespace pos
