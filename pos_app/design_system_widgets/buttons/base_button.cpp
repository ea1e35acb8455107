/*
 * Paints a rounded, pressable box around one child widget and takes its size from that child. The
 * constructor's margins keep a strip free for the shadow and painting takes the same strip off the
 * box, so the two must change together. A click runs the callback held in the parameters.
 */
#include "design_system_widgets/buttons/base_button.h"

#include <QHBoxLayout>
#include <QPainter>

#include "design_system_widgets/box_painting.h"
#include "design_system_widgets/widget_support.h"
#include "utils/theme/app_theme.h"

namespace pos {

BaseButton::BaseButton(Params params, QWidget* child, QWidget* parent)
    : QAbstractButton(parent), params_(std::move(params)), child_(child) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    // 4 pixels of vertical padding; room right and below for the shadow.
    const int shadow = params_.hasShadow ? 2 : 0;
    // With a shadow the margins are 8, 4, 10 and 6, which centres the child in the painted body
    // rather than in the whole widget.
    layout->setContentsMargins(8, 4, 8 + shadow, 4 + shadow);
    if (child_) layout->addWidget(child_);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (params_.onPressed) params_.onPressed();
    });
}

QSize BaseButton::sizeHint() const { return layout()->sizeHint(); }

void BaseButton::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    // A widget can be shown many times; the flag keeps a later show from pulling the focus away
    // from another control.
    if (!focusAsked_) {
        focusAsked_ = true;
        requestAutofocus(this);
    }
}

void BaseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int shadow = params_.hasShadow ? 2 : 0;
    const QRectF body = QRectF(rect()).adjusted(0, 0, -shadow, -shadow);
    if (params_.hasShadow) {
        BoxPainting::shadow(painter, body, params_.outerRadius, AppTheme::current().appExtension.border, 1,
                            QPointF(1, 1), params_.radius);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(params_.color);
    painter.drawRoundedRect(body, params_.radius, params_.radius);
    if (isDown()) {
        painter.setBrush(QColor(255, 255, 255, 40));
        painter.drawRoundedRect(body, params_.radius, params_.radius);
    }
}

}  // namespace pos
