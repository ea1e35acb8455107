/*
 * Fixes the stop at 32 by 32 pixels, so no layout can squeeze it.
 */
#include "design_system_widgets/ignore_keyboard_widget.h"

namespace pos {

IgnoreKeyboardWidget::IgnoreKeyboardWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

}  // namespace pos
