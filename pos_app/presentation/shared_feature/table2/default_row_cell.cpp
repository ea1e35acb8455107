/*
 * Paints and measures a cell's display text in one style, copied from the theme when the delegate
 * is made, so a later theme change does not reach it.
 */
#include "presentation/shared_feature/table2/default_row_cell.h"

#include <QFontMetrics>
#include <QPainter>

#include "utils/theme/app_theme.h"

namespace pos {

DefaultRowCell::DefaultRowCell(QObject* parent)
    : QStyledItemDelegate(parent), style_(AppTheme::current().dataGridExtension.pagerItemTextStyle) {}

void DefaultRowCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return;
    // The view's painter is shared between cells, so its font and pen are put back afterwards.
    painter->save();
    painter->setFont(style_.font());
    painter->setPen(style_.colorOr(Qt::black));
    const QRect area = option.rect.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    painter->drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
    painter->restore();
}

QSize DefaultRowCell::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const QFontMetrics metrics(style_.font());
    // Measured without word wrap, though paint wraps: text 50 pixels wide asks for 58.
    const QSize text = metrics.size(0, index.data(Qt::DisplayRole).toString());
    return QSize(text.width() + 2 * horizontalPadding, text.height());
}

}  // namespace pos
