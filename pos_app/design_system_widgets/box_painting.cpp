#include "design_system_widgets/box_painting.h"

#include <algorithm>
#include <vector>

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextLayout>

namespace pos {
namespace {

struct Line {
    QString text;
    qreal width;
};

std::vector<Line> layoutLines(const QString& text, const QFont& font, int maxLines, qreal maxWidth) {
    std::vector<Line> lines;
    if (text.isEmpty() || maxLines < 1) return lines;
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(maxWidth);
        if (static_cast<int>(lines.size()) == maxLines - 1) {
            // The last line allowed takes the rest of the text, cut to fit.
            const QString rest = text.mid(line.textStart());
            const QString cut = metrics.elidedText(rest.simplified(), Qt::ElideRight, maxWidth);
            lines.push_back({cut, metrics.horizontalAdvance(cut)});
            break;
        }
        const QString piece = text.mid(line.textStart(), line.textLength()).trimmed();
        lines.push_back({piece, line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

}  // namespace

void BoxPainting::shadow(QPainter& painter, const QRectF& box, qreal radius, const QColor& color, qreal spread,
                         QPointF offset, qreal blur) {
    if (color.alpha() == 0) return;
    painter.save();
    painter.setPen(Qt::NoPen);
    const QRectF base = box.adjusted(-spread, -spread, spread, spread).translated(offset);
    // A blur drawn as a few fading rings around the solid part.
    const int rings = std::max(1, static_cast<int>(blur * 2));
    for (int ring = rings; ring >= 1; --ring) {
        const qreal grow = blur * ring / rings;
        QColor faded = color;
        faded.setAlphaF(color.alphaF() / (rings + 1));
        painter.setBrush(faded);
        painter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    painter.setBrush(color);
    painter.drawRoundedRect(base, radius, radius);
    painter.restore();
}

void BoxPainting::elidedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                             int maxLines, Qt::Alignment alignment) {
    const std::vector<Line> lines = layoutLines(text, font, maxLines, rect.width());
    if (lines.empty()) return;
    const QFontMetricsF metrics(font);
    const qreal height = metrics.height() * static_cast<qreal>(lines.size());
    qreal top = rect.top();
    if (alignment & Qt::AlignVCenter) top = rect.center().y() - height / 2;
    if (alignment & Qt::AlignBottom) top = rect.bottom() - height;
    painter.save();
    painter.setFont(font);
    for (const Line& line : lines) {
        qreal left = rect.left();
        if (alignment & Qt::AlignHCenter) left = rect.center().x() - line.width / 2;
        if (alignment & Qt::AlignRight) left = rect.right() - line.width;
        painter.drawText(QPointF(left, top + metrics.ascent()), line.text);
        top += metrics.height();
    }
    painter.restore();
}

QSizeF BoxPainting::elidedTextSize(const QString& text, const QFont& font, int maxLines, qreal maxWidth) {
    const std::vector<Line> lines = layoutLines(text, font, maxLines, maxWidth);
    qreal width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    return QSizeF(width, QFontMetricsF(font).height() * static_cast<qreal>(std::max<size_t>(1, lines.size())));
}

}  // namespace pos
