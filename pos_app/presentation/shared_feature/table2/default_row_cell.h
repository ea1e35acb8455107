#pragma once

#include <QStyledItemDelegate>

#include "utils/theme/text_style.h"

namespace pos {

// The default cell: the value's text, centred, 4 pixels in from the left and
// right, in the cell style of the theme's data grid. The row shows through.
class DefaultRowCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int horizontalPadding = 4;

    explicit DefaultRowCell(QObject* parent = nullptr);

    const TextStyle& textStyle() const { return style_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TextStyle style_;
};

}  // namespace pos
