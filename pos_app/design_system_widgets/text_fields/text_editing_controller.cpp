/*
 * Stores a new text before signalling it, so a slot that sets the same text again ends there
 * instead of looping.
 */
#include "design_system_widgets/text_fields/text_editing_controller.h"

namespace pos {

TextEditingController::TextEditingController(const QString& text, QObject* parent) : QObject(parent), text_(text) {}

void TextEditingController::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    Q_EMIT textChanged(text_);
}

}  // namespace pos
