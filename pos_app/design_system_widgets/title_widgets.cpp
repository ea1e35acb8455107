/*
 * Paints a rounded band with a shadow behind one child widget. The layout margins and the painted
 * band both leave the same strip free at the right and bottom, so the shadow fits inside the
 * widget and the child lines up with the band.
 */
#include "design_system_widgets/title_widgets.h"

#include <QHBoxLayout>
#include <QPainter>

#include "design_system_widgets/box_painting.h"
#include "design_system_widgets/styled_label.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// In pixels. The constructor and paintEvent must both use it, or the child shifts against the
// band.
constexpr int shadowReach = 3;

}  // namespace

TitleWidgets::TitleWidgets(QMargins padding, qreal radius, const QColor& color, QWidget* child, QWidget* parent)
    : QWidget(parent), radius_(radius), color_(color), child_(child) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding + QMargins(0, 0, shadowReach, shadowReach));
    // The layout makes the child a child of this widget, which then owns it; a null child leaves
    // an empty band.
    if (child_) layout->addWidget(child_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

TitleWidgets* TitleWidgets::titleBand(const QString& title, QWidget* parent) {
    const ThemeData& theme = AppTheme::current();
    const TextStyle style = TextStyles::textStyles(theme).bodyMedium.withColor(Qt::white).withWeight(700).withSize(40);
    auto* label = new StyledLabel(title, style);
    label->setAlignment(Qt::AlignCenter);
    return new TitleWidgets(QMargins(16, 8, 16, 8), 64, theme.colorScheme.primary, label, parent);
}

void TitleWidgets::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band = QRectF(rect()).adjusted(0, 0, -shadowReach, -shadowReach);
    // Caps the corners at semicircles: a band 60 high with radius 64 is drawn with radius 30.
    const qreal radius = std::min(radius_, band.height() / 2);
    BoxPainting::shadow(painter, band, radius, AppTheme::current().appExtension.border, 1, QPointF(1, 1), 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawRoundedRect(band, radius, radius);
}

}  // namespace pos
