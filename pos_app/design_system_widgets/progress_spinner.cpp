/*
 * Animates an arc from a single step counter: a timer advances it and asks for a repaint, and
 * painting derives both the rotation and the length from it. The timer is started and stopped by
 * the show and hide events, and the counter keeps its value between them.
 */
#include "design_system_widgets/progress_spinner.h"

#include <QPainter>

#include "utils/theme/app_theme.h"

namespace pos {
namespace {

constexpr int stepsPerTurn = 60;

}  // namespace

ProgressSpinner::ProgressSpinner(QWidget* parent, qreal strokeWidth, int diameter)
    : QWidget(parent), color_(AppTheme::current().colorScheme.primary), strokeWidth_(strokeWidth), diameter_(diameter) {
    frames_.setInterval(1000 / 30);
    connect(&frames_, &QTimer::timeout, this, [this] {
        // Rotation and length both repeat every 60 steps, so the wrap from 119 to 0 causes no
        // jump.
        step_ = (step_ + 1) % (stepsPerTurn * 2);
        update();
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressSpinner::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize ProgressSpinner::sizeHint() const { return QSize(diameter_, diameter_); }

void ProgressSpinner::showEvent(QShowEvent* event) {
    frames_.start();
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    frames_.stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min({width(), height(), diameter_});
    const QRectF circle(QPointF((width() - side) / 2.0, (height() - side) / 2.0), QSizeF(side, side));
    const QRectF arc = circle.adjusted(strokeWidth_ / 2, strokeWidth_ / 2, -strokeWidth_ / 2, -strokeWidth_ / 2);
    painter.setPen(QPen(color_, strokeWidth_, Qt::SolidLine, Qt::FlatCap));
    // The arc grows and shrinks while it turns, between a sixth and three quarters of the circle.
    const int phase = (step_ + stepsPerTurn / 4) % stepsPerTurn;
    const int half = stepsPerTurn / 2;
    // Phase 0 gives 60 degrees, 15 gives 165 and 30 gives 270, then it falls again; multiplying
    // before dividing keeps the integer rounding small.
    const int sweep = 60 + 210 * (phase < half ? phase : stepsPerTurn - phase) / half;
    const int start = 90 - step_ * 360 / stepsPerTurn;
    // Qt counts sixteenths of a degree anticlockwise, so the negative sweep runs clockwise.
    painter.drawArc(arc, start * 16, -sweep * 16);
}

}  // namespace pos
