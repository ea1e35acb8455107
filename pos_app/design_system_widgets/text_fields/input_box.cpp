/*
 * Paints the background and outline of an input, reading the theme, the enabled state and the
 * error flag at each paint.
 */
#include "design_system_widgets/text_fields/input_box.h"

#include <QPainter>

#include "utils/theme/app_theme.h"

namespace pos {

InputBox::InputBox(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }

void InputBox::setError(bool error) {
    error_ = error;
    update();
}

void InputBox::paintEvent(QPaintEvent*) {
    const InputDecorationThemeData& input = AppTheme::current().inputDecoration;
    QPainter painter(this);
    painter.fillRect(rect(), isEnabled() ? QColor(Qt::white) : QColor(0xF5, 0xF5, 0xF5));
    painter.setPen(QPen(error_ ? input.errorBorder : input.border, 1));
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels; without it the outline
    // would be partly cut off.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace pos
