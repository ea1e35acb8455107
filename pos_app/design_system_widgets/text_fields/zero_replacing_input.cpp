/*
 * Watches a line edit's key presses through an event filter. When a digit is about to reach an
 * editable field that shows zero, the filter selects the whole text and lets the event pass, so
 * the field's own insertion overwrites the selection.
 */
#include "design_system_widgets/text_fields/zero_replacing_input.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

namespace pos {
namespace {

bool typesDigits(const QKeyEvent& event) {
    const QString typed = event.text();
    if (typed.isEmpty()) return false;
    for (const QChar c : typed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    // Keypad and Shift may accompany a typed digit; with Ctrl or Alt held, the key press leaves
    // the zero unselected.
    return (event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
}

class ZeroReplacing : public QObject {
public:
    explicit ZeroReplacing(QLineEdit* field) : QObject(field), field_(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && event->type() == QEvent::KeyPress && !field_->isReadOnly() &&
            typesDigits(*static_cast<QKeyEvent*>(event)) && showsZero(field_->text())) {
            // The typed digit takes the place of the selection: the whole 0.
            field_->selectAll();
        }
        return false;
    }

private:
    QLineEdit* field_;
};

}  // namespace

bool showsZero(const QString& text) {
    bool digit = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('0')) {
            digit = true;
        } else if (c != QLatin1Char(',')) {
            return false;
        }
    }
    // At least one 0 is needed: "0,000" gives true, an empty text or "," gives false.
    return digit;
}

void replaceZeroWhenTyped(QLineEdit* field) { field->installEventFilter(new ZeroReplacing(field)); }

}  // namespace pos
