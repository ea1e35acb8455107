/*
 * Paints a fixed-size badge in one pass, first the filled shape and then the centred text over it.
 */
#include "design_system_widgets/require_widget.h"

#include <QPainter>

#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

RequireWidget::RequireWidget(QWidget* parent) : QWidget(parent) { setFixedSize(49, 27); }

void RequireWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::color(AppColors::red));
    // The radius of 16 exceeds half the 27-pixel height, so the left and right ends have no
    // straight part.
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
    const TextStyle style = TextStyles::textStyles(AppTheme::current()).bodySmall;
    painter.setFont(style.font());
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(text));
}

}  // namespace pos
