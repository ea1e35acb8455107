/*
 * Draws a 22-pixel tick box in the middle of a button that can be larger, and leaves taps and the
 * checked state to QAbstractButton. A tap reaches `nextCheckState`, which decides whether the
 * state changes; painting only reads `isChecked()`, so the mark follows the state whether a tap or
 * code set it.
 */
#include "design_system_widgets/selection_box.h"

#include <QPainter>
#include <QPainterPath>

#include "utils/theme/app_colors.h"

namespace pos {

SelectionBox::SelectionBox(Shape shape, QWidget* parent) : QAbstractButton(parent), shape_(shape) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void SelectionBox::nextCheckState() {
    // A tap on a ticked circle is dropped here; code can still untick it with `setChecked(false)`.
    if (shape_ == Shape::circle && isChecked()) return;
    QAbstractButton::nextCheckState();
}

void SelectionBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF((width() - kSide) / 2.0, (height() - kSide) / 2.0), QSizeF(kSide, kSide));
    const QColor primary = AppColors::color(AppColors::primary);
    // Half of the 2-pixel pen falls outside the shape, so 22 shrinks to 20 and the outline ends on
    // the box's edge.
    const QRectF inner = box.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(isChecked() ? primary : AppColors::color(AppColors::border), 2));
    if (shape_ == Shape::circle) {
        painter.setBrush(Qt::white);
        painter.drawEllipse(inner);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(primary);
            painter.drawEllipse(inner.center(), kSide / 4.0, kSide / 4.0);
        }
        return;
    }
    painter.setBrush(isChecked() ? primary : QColor(Qt::white));
    painter.drawRoundedRect(inner, 4, 4);
    if (!isChecked()) return;
    QPainterPath tick;
    tick.moveTo(inner.left() + inner.width() * 0.22, inner.top() + inner.height() * 0.52);
    tick.lineTo(inner.left() + inner.width() * 0.42, inner.top() + inner.height() * 0.72);
    tick.lineTo(inner.left() + inner.width() * 0.78, inner.top() + inner.height() * 0.30);
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

}  // namespace pos
