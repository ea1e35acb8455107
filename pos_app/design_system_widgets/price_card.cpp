/*
 * Paints a labelled price box from the label and amount it holds, taking every font, colour and
 * padding from the current theme at the moment of use, so nothing has to be refreshed here but by
 * a repaint. The size hint and the painting measure with the same margin, label style and texts. A
 * change to one of these in only one place would make the hint and the drawn box disagree.
 */
#include "design_system_widgets/price_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "domain/utils/currency.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int outerMargin = 8;
constexpr qreal floatingLabelScale = 0.75;

TextStyle floatingLabelStyle() {
    const ThemeData& theme = AppTheme::current();
    const TextStyle title = TextStyles::textStyles(theme).titleLarge.withColor(theme.colorScheme.primary);
    return title.withSize(title.size * floatingLabelScale);
}

}  // namespace

PriceCard::PriceCard(const QString& label, int64_t amount, QWidget* parent)
    : QWidget(parent), label_(label), amount_(amount) {
    // The width stretches with the layout, while the height stays at what sizeHint reports.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label);
}

void PriceCard::setAmount(int64_t amount) {
    amount_ = amount;
    update();
}

QString PriceCard::valueText() const { return QString::fromStdString(FormatCurrency::formatCurrency(amount_)); }

QString PriceCard::suffixText() const { return AppTheme::current().priceFieldExtension.decoration.suffixText; }

QSize PriceCard::sizeHint() const {
    const PriceFieldThemeExtension& ext = AppTheme::current().priceFieldExtension;
    const QMargins pad = ext.decoration.contentPadding;
    const QFontMetricsF value(ext.valueStyle.font());
    const QFontMetricsF suffix(ext.decoration.suffixStyle.font());
    const QFontMetricsF label(floatingLabelStyle().font());
    const qreal width = label.horizontalAdvance(label_) + value.horizontalAdvance(valueText()) +
                        suffix.horizontalAdvance(suffixText()) + pad.left() + pad.right() + 2 * outerMargin;
    // The label adds nothing to the height, because it straddles the top edge instead of taking a
    // row of its own.
    const qreal height = value.height() + pad.top() + pad.bottom() + 2 * outerMargin;
    return QSize(qRound(width), qRound(height));
}

void PriceCard::paintEvent(QPaintEvent*) {
    const PriceFieldThemeExtension& ext = AppTheme::current().priceFieldExtension;
    const PriceFieldDecoration& decoration = ext.decoration;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal half = decoration.outline.width / 2;
    // A pen draws centred on its path, so the box is inset by half the stroke to keep the stroke's
    // outer edge exactly on the 8-pixel margin.
    const QRectF box =
        QRectF(rect()).adjusted(outerMargin + half, outerMargin + half, -outerMargin - half, -outerMargin - half);
    const TextStyle labelStyle = floatingLabelStyle();
    const QFont labelFont = labelStyle.font();
    const QFontMetricsF labelMetrics(labelFont);
    // The label interrupts the top edge, 12 pixels in, with 4 pixels of gap on each side.
    const qreal gapLeft = box.left() + decoration.contentPadding.left() - 4;
    // A label 40 pixels wide gives a gap of 48; an empty label gives 0, which turns off both the
    // gap and the label drawing below.
    const qreal gapWidth = label_.isEmpty() ? 0 : labelMetrics.horizontalAdvance(label_) + 8;

    painter.save();
    QPainterPath clip;
    clip.addRect(QRectF(rect()));
    // Under the odd-even rule this second rectangle becomes a hole in the clip. With a 2-pixel
    // stroke the box top is 9, the stroke covers 8 to 10 and the hole reaches down to 12, so the
    // edge is fully cut.
    if (gapWidth > 0) clip.addRect(QRectF(gapLeft, 0, gapWidth, box.top() + decoration.outline.width + 1));
    clip.setFillRule(Qt::OddEvenFill);
    painter.setClipPath(clip);
    painter.setPen(QPen(decoration.outline.color, decoration.outline.width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, decoration.outlineRadius, decoration.outlineRadius);
    // The clip must be gone before the label is drawn, as the label sits in the hole.
    painter.restore();

    if (gapWidth > 0) {
        painter.setFont(labelFont);
        painter.setPen(labelStyle.colorOr(ext.primaryColor));
        // drawText takes a baseline: half the text height above the edge, plus the ascent, centres
        // the label on the edge.
        painter.drawText(QPointF(gapLeft + 4, box.top() - labelMetrics.height() / 2 + labelMetrics.ascent()), label_);
    }

    const QRectF content = box.adjusted(decoration.contentPadding.left(), 0, -decoration.contentPadding.right(), 0);
    painter.setFont(ext.valueStyle.font());
    painter.setPen(ext.valueStyle.colorOr(ext.primaryColor));
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, valueText());
    painter.setFont(decoration.suffixStyle.font());
    painter.setPen(decoration.suffixStyle.colorOr(Qt::black));
    painter.drawText(content, Qt::AlignRight | Qt::AlignVCenter, suffixText());
}

}  // namespace pos
