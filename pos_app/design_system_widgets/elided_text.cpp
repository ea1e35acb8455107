/*
 * Measures and draws text cut to a number of lines, with BoxPainting doing both. sizeHint() caches
 * its measurement until the text or the label mode changes. heightForWidth() and paintEvent() take
 * the same font from fontFor(), so the height asked for at a width matches what is drawn.
 */
#include "design_system_widgets/elided_text.h"

#include <QPainter>

#include "design_system_widgets/box_painting.h"

namespace pos {

ElidedText::ElidedText(const QString& text, const TextStyle& style, int maxLines, Qt::Alignment alignment,
                       QWidget* parent)
    : QWidget(parent), text_(text), style_(style), maxLines_(maxLines), alignment_(alignment) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

ElidedText& ElidedText::asLabel() {
    label_ = true;
    sizeHint_.reset();
    updateGeometry();
    update();
    return *this;
}

void ElidedText::setText(const QString& text) {
    if (text == text_) return;
    // The old hint must be read before text_ changes.
    const QSize before = sizeHint();
    text_ = text;
    sizeHint_.reset();
    // A text that takes the room of the one before moves nothing around it.
    if (maxLines_ > 1 || sizeHint() != before) updateGeometry();
    update();
}

QSize ElidedText::sizeHint() const {
    if (!sizeHint_) {
        // Measured at a width of 400. A size of 120.4 by 19.6 rounds to 120 by 20, and the extra
        // pixel makes it 121 by 21, which covers what rounding cut off.
        sizeHint_ = BoxPainting::elidedTextSize(text_, style_.font(), maxLines_, 400, wrap()).toSize() + QSize(1, 1);
    }
    return *sizeHint_;
}

QSize ElidedText::minimumSizeHint() const {
    if (maxLines_ > 1) return QWidget::minimumSizeHint();
    // A width of -1 sets no minimum, so a single line may shrink and be elided.
    return QSize(-1, sizeHint().height());
}

int ElidedText::heightForWidth(int width) const {
    return qRound(BoxPainting::elidedTextSize(text_, fontFor(width), maxLines_, width, wrap()).height()) + 1;
}

QFont ElidedText::fontFor(int width) const {
    return label_ ? BoxPainting::labelFont(text_, style_.font(), width) : style_.font();
}

void ElidedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(style_.colorOr(Qt::black));
    BoxPainting::elidedText(painter, QRectF(rect()), text_, fontFor(width()), maxLines_, alignment_, wrap());
}

}  // namespace pos
