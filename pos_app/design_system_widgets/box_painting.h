#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace pos {

// Painting shared by the controls.
struct BoxPainting {
    // A box shadow: the box grown by `spread`, moved by `offset` and softened over
    // `blur` pixels.
    static void shadow(QPainter& painter, const QRectF& box, qreal radius, const QColor& color, qreal spread,
                       QPointF offset, qreal blur);

    // `text` wrapped into `rect`, at most `maxLines` lines, the last one cut with
    // an ellipsis when more would follow. Lines are aligned by `alignment`.
    static void elidedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, int maxLines,
                           Qt::Alignment alignment);

    // The size that `elidedText` needs for `text` no wider than `maxWidth`.
    static QSizeF elidedTextSize(const QString& text, const QFont& font, int maxLines, qreal maxWidth);
};

}  // namespace pos
