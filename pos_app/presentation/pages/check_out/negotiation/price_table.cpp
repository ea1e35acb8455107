/*
 * Fills a two-column table once, in the constructor, from the rows it is given, and fixes its
 * height so that they fit without scrolling. Labels go into column 0 as they are, prices into
 * column 1 through `priceText`. The rows themselves are not kept: `labelAt` and `priceAt` read the
 * text back from the table's items.
 */
#include "presentation/pages/check_out/negotiation/price_table.h"

#include <QHeaderView>

#include "domain/utils/currency.h"
#include "generated/s.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int kRowHeight = 40;

QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    // Enabled alone: a new item is also selectable and editable by default, and setting the flags
    // anew drops both.
    item->setFlags(Qt::ItemIsEnabled);
    item->setFont(TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(16).font());
    return item;
}

}  // namespace

PriceTable::PriceTable(const std::vector<Row>& rows, QWidget* parent)
    : QTableWidget(static_cast<int>(rows.size()), 2, parent) {
    setObjectName(QStringLiteral("PriceTable"));
    horizontalHeader()->setFixedHeight(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #C4C4C4; border: 1px solid #C4C4C4; }"));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        setItem(i, 0, cell(rows[static_cast<size_t>(i)].label));
        setItem(i, 1, cell(priceText(rows[static_cast<size_t>(i)].price)));
    }
    // One pixel of header, 40 for each row and 2 for the upper and lower border: three rows give 1
    // + 120 + 2 = 123. Both scroll bars are off, so a change to the header, the row height or the
    // border has to be made here too.
    setFixedHeight(1 + kRowHeight * static_cast<int>(rows.size()) + 2);
}

QString PriceTable::priceText(int64_t price) {
    return QString::fromStdString(FormatCurrency::formatCurrency(price) + " " + S::current().priceNegotiation_yen());
}

// `item` is null for a row outside the table, which gives an empty text here and in `priceAt`.
QString PriceTable::labelAt(int row) const { return item(row, 0) ? item(row, 0)->text() : QString(); }

QString PriceTable::priceAt(int row) const { return item(row, 1) ? item(row, 1)->text() : QString(); }

}  // namespace pos
