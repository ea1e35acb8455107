#include "design_system_widgets/box_painting.h"

#include <algorithm>
#include <vector>

#include <QFontMetricsF>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>
#include <cmath>

namespace pos {
namespace {

struct Line {
    QString text;
    qreal width;
    int start = 0;  // where the line begins in its paragraph
};

bool isSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000); }

// One paragraph's lines where a line may end at any break the script allows.
std::vector<Line> wrapAnywhere(const QString& paragraph, const QFont& font, qreal maxWidth) {
    std::vector<Line> lines;
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(maxWidth);
        lines.push_back(
            {paragraph.mid(line.textStart(), line.textLength()).trimmed(), line.naturalTextWidth(), line.textStart()});
    }
    layout.endLayout();
    return lines;
}

// One paragraph's lines where a line ends only at a blank: a word stays whole
// (Japanese labels have no other mark of where a word ends).
std::vector<Line> wrapWords(const QString& paragraph, const QFont& font, qreal maxWidth) {
    const QFontMetricsF metrics(font);
    std::vector<Line> lines;
    QString current;
    int currentStart = 0;
    int at = 0;
    while (at < paragraph.size()) {
        int gap = at;
        while (gap < paragraph.size() && isSpace(paragraph[gap])) ++gap;
        int end = gap;
        while (end < paragraph.size() && !isSpace(paragraph[end])) ++end;
        const QString word = paragraph.mid(gap, end - gap);
        at = end;
        if (word.isEmpty()) break;
        const QString joined = current.isEmpty() ? word : current + paragraph.mid(gap - 1, 1) + word;
        if (current.isEmpty() || metrics.horizontalAdvance(joined) <= maxWidth) {
            if (current.isEmpty()) currentStart = gap;
            current = joined;
            continue;
        }
        lines.push_back({current, metrics.horizontalAdvance(current), currentStart});
        current = word;
        currentStart = gap;
    }
    if (!current.isEmpty() || lines.empty())
        lines.push_back({current, metrics.horizontalAdvance(current), currentStart});
    return lines;
}

bool isHiragana(QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x309F; }

// Where a Japanese phrase ends: after a kana that a kanji, a katakana, a
// letter or a digit follows (the particle closes the phrase: 金額を|入力),
// and after a comma, a full stop or a closing bracket. Okurigana stay with
// their kanji, and no line starts with punctuation.
bool endsPhrase(QChar before, QChar next) {
    static const QString closing = QStringLiteral("、。，．！？）」』】");
    if (closing.contains(before)) return !closing.contains(next);
    return isHiragana(before) && !isHiragana(next) && next.isLetterOrNumber();
}

// One paragraph's lines where a line ends at a blank or between phrases; a
// phrase wider than a line is broken wherever the script allows.
std::vector<Line> wrapPhrases(const QString& paragraph, const QFont& font, qreal maxWidth) {
    const QFontMetricsF metrics(font);
    std::vector<Line> lines;
    QString current;
    int currentStart = 0;
    const auto size = paragraph.size();
    int at = 0;
    while (at < size) {
        int start = at;
        while (start < size && isSpace(paragraph[start])) ++start;
        if (start == size) break;
        int end = start + 1;
        while (end < size && !isSpace(paragraph[end]) && !endsPhrase(paragraph[end - 1], paragraph[end])) ++end;
        // A phrase joins the one before it with the blank between them, if any.
        const QString joint = start > at && !current.isEmpty() ? paragraph.mid(start - 1, 1) : QString();
        const QString phrase = paragraph.mid(start, end - start);
        at = end;
        if (!current.isEmpty() && metrics.horizontalAdvance(current + joint + phrase) <= maxWidth) {
            current += joint + phrase;
            continue;
        }
        if (!current.isEmpty()) lines.push_back({current, metrics.horizontalAdvance(current), currentStart});
        current = phrase;
        currentStart = start;
        if (metrics.horizontalAdvance(phrase) > maxWidth) {
            const std::vector<Line> pieces = wrapAnywhere(phrase, font, maxWidth);
            if (pieces.empty()) continue;
            for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
                lines.push_back({pieces[i].text, pieces[i].width, start + pieces[i].start});
            }
            current = pieces.back().text;
            currentStart = start + pieces.back().start;
        }
    }
    if (!current.isEmpty() || lines.empty())
        lines.push_back({current, metrics.horizontalAdvance(current), currentStart});
    return lines;
}

// The text's lines: a line break in the text always ends a line; within a
// paragraph `wrap` says where a line may end. At most `maxLines`: the last one
// takes the rest, cut with an ellipsis.
std::vector<Line> layoutLines(const QString& text, const QFont& font, int maxLines, qreal maxWidth,
                              BoxPainting::Wrap wrap) {
    std::vector<Line> lines;
    if (text.isEmpty() || maxLines < 1) return lines;
    const QFontMetricsF metrics(font);
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(0x2028), QLatin1Char('\n'));
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));
    std::vector<int> paragraphOf;
    for (int p = 0; p < paragraphs.size(); ++p) {
        std::vector<Line> wrapped = wrap == BoxPainting::Wrap::words     ? wrapWords(paragraphs[p], font, maxWidth)
                                    : wrap == BoxPainting::Wrap::phrases ? wrapPhrases(paragraphs[p], font, maxWidth)
                                                                         : wrapAnywhere(paragraphs[p], font, maxWidth);
        if (wrapped.empty()) wrapped.push_back({QString(), 0});
        for (Line& line : wrapped) {
            lines.push_back(std::move(line));
            paragraphOf.push_back(p);
        }
    }
    while (lines.size() > 1 && lines.back().text.isEmpty()) {
        lines.pop_back();
        paragraphOf.pop_back();
    }
    for (Line& line : lines) {
        // A word wider than the line (one that may not be broken) is cut.
        if (line.width > maxWidth) {
            line.text = metrics.elidedText(line.text, Qt::ElideRight, maxWidth);
            line.width = metrics.horizontalAdvance(line.text);
        }
    }
    if (static_cast<int>(lines.size()) > maxLines) {
        // The last line allowed takes the rest of the text, cut to fit.
        const auto last = static_cast<std::size_t>(maxLines - 1);
        QStringList rest{paragraphs[paragraphOf[last]].mid(lines[last].start)};
        for (int p = paragraphOf[last] + 1; p < paragraphs.size(); ++p) rest << paragraphs[p];
        const QString cut = metrics.elidedText(rest.join(QLatin1Char(' ')).simplified(), Qt::ElideRight, maxWidth);
        lines.resize(static_cast<std::size_t>(maxLines));
        lines.back() = {cut, metrics.horizontalAdvance(cut)};
    }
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
        faded.setAlphaF(color.alphaF() / static_cast<float>(rings + 1));
        painter.setBrush(faded);
        painter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    painter.setBrush(color);
    painter.drawRoundedRect(base, radius, radius);
    painter.restore();
}

void BoxPainting::elidedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                             int maxLines, Qt::Alignment alignment, Wrap wrap) {
    const std::vector<Line> lines = layoutLines(text, font, maxLines, rect.width(), wrap);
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

QSizeF BoxPainting::elidedTextSize(const QString& text, const QFont& font, int maxLines, qreal maxWidth, Wrap wrap) {
    const std::vector<Line> lines = layoutLines(text, font, maxLines, maxWidth, wrap);
    qreal width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    return QSizeF(width, QFontMetricsF(font).height() * static_cast<qreal>(std::max<size_t>(1, lines.size())));
}

}  // namespace pos

namespace pos {

QStringList BoxPainting::wrappedLines(const QString& text, const QFont& font, int maxLines, qreal maxWidth, Wrap wrap) {
    QStringList texts;
    for (const Line& line : layoutLines(text, font, maxLines, maxWidth, wrap)) texts << line.text;
    return texts;
}

QFont BoxPainting::labelFont(const QString& text, const QFont& font, qreal maxWidth) {
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& word : QString(text)
                                   .replace(QChar(0x3000), QLatin1Char(' '))
                                   .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    if (widest <= maxWidth || maxWidth <= 0) return font;
    QFont smaller = font;
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    const qreal fitted = std::max<qreal>(1, std::floor(size * maxWidth / widest * 10) / 10);
    if (font.pixelSize() > 0) {
        smaller.setPixelSize(std::max(1, static_cast<int>(fitted)));
    } else {
        smaller.setPointSizeF(fitted);
    }
    return smaller;
}

}  // namespace pos
