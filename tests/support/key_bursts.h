#pragma once

#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QString>

namespace pos::test {

// One key event as the platform delivers it.
struct KeyEvent {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat;
};
using Keys = std::vector<KeyEvent>;

// The presses and releases of `digits` as X reports a scanner that sends them at
// under a millisecond a key: between two equal characters the release and the
// press carry equal timestamps, so both are marked as automatic repeats. With
// Qt::KeypadModifier: the keypad's digits.
inline Keys burst(const QString& digits, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Keys keys;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int key = Qt::Key_0 + digits[i].digitValue();
        const bool sameAsLast = i > 0 && digits[i - 1] == digits[i];
        const bool sameAsNext = i + 1 < digits.size() && digits[i + 1] == digits[i];
        keys.push_back({QEvent::KeyPress, key, modifiers, QString(digits[i]), sameAsLast});
        keys.push_back({QEvent::KeyRelease, key, modifiers, QString(digits[i]), sameAsNext});
    }
    return keys;
}

inline Keys returnKey() {
    return {{QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false},
            {QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false}};
}

inline Keys keypadEnter() {
    return {{QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), false},
            {QEvent::KeyRelease, Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), false}};
}

inline Keys operator+(Keys keys, const Keys& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// Sends `keys` to whatever holds the keyboard focus, as the keyboard would.
inline void send(const Keys& keys) {
    for (const KeyEvent& key : keys) {
        QKeyEvent event(key.type, key.key, key.modifiers, key.text, key.autoRepeat);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
}

}  // namespace pos::test
