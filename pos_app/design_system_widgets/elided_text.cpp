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
    updateGeometry();
    update();
    return *this;
}

void ElidedText::setText(const QString& text) {
    text_ = text;
    updateGeometry();
    update();
}

QSize ElidedText::sizeHint() const {
    return BoxPainting::elidedTextSize(text_, style_.font(), maxLines_, 400, wrap()).toSize() + QSize(1, 1);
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
