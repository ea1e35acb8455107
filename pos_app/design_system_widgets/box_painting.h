#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace pos {

// Painting shared by the controls.
struct BoxPainting {
    // Where a wrapped text may end a line: wherever the script allows (names),
    // only at a blank (labels, whose words stay whole), or at a blank and
    // between the phrases of a Japanese sentence (messages, which then never
    // leave a character or two alone on a line). A line break in the text
    // always ends a line.
    enum class Wrap { anywhere, words, phrases };

    // A box shadow: the box grown by `spread`, moved by `offset` and softened over
    // `blur` pixels.
    static void shadow(QPainter& painter, const QRectF& box, qreal radius, const QColor& color, qreal spread,
                       QPointF offset, qreal blur);

    // `text` wrapped into `rect`, at most `maxLines` lines, the last one cut with
    // an ellipsis when more would follow. Lines are aligned by `alignment`.
    static void elidedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, int maxLines,
                           Qt::Alignment alignment, Wrap wrap = Wrap::anywhere);

    // The size that `elidedText` needs for `text` no wider than `maxWidth`.
    static QSizeF elidedTextSize(const QString& text, const QFont& font, int maxLines, qreal maxWidth,
                                 Wrap wrap = Wrap::anywhere);

    // The lines `elidedText` draws.
    static QStringList wrappedLines(const QString& text, const QFont& font, int maxLines, qreal maxWidth,
                                    Wrap wrap = Wrap::anywhere);

    // `font`, made smaller where needed so that the widest word of `text` fits
    // `maxWidth`: a label is shown whole rather than broken inside a word.
    static QFont labelFont(const QString& text, const QFont& font, qreal maxWidth);
};

}  // namespace pos
