#include "design_system_widgets/styled_label.h"

namespace pos {

StyledLabel::StyledLabel(const QString& text, const TextStyle& style, const QColor& fallbackColor, QWidget* parent)
    : QLabel(text, parent) {
    setTextStyle(style, fallbackColor);
    setTextFormat(Qt::PlainText);
    // Inside a button a label would take the button's text role; it keeps its own colour.
    setForegroundRole(QPalette::WindowText);
}

void StyledLabel::setTextStyle(const TextStyle& style, const QColor& fallbackColor) {
    style_ = style;
    setFont(style.font());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, style.colorOr(fallbackColor));
    setPalette(palette);
}

}  // namespace pos
