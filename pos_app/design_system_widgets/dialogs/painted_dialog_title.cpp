/*
 * Paints a title band of fixed height: first the background in the given colour, then the centred
 * white title on top. The theme's text style is read at each paint, so a repaint picks up a
 * changed theme.
 */
#include "design_system_widgets/dialogs/painted_dialog_title.h"

#include <QPainter>

#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

PaintedDialogTitle::PaintedDialogTitle(const QString& title, int height, const QColor& color, qreal cornerRadius,
                                       QWidget* parent)
    : QWidget(parent), title_(title), color_(color), cornerRadius_(cornerRadius) {
    setFixedHeight(height);
}

void PaintedDialogTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (cornerRadius_ > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        // Without this the default pen would draw an outline round the band.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    } else {
        painter.fillRect(rect(), color_);
    }
    const TextStyle style = TextStyles::textStyles(AppTheme::current()).bodyMedium.withWeight(700).withSize(40);
    painter.setFont(style.font());
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, title_);
}

}  // namespace pos
