#pragma once

#include <QWidget>

namespace pos {

// An invisible stop for keyboard focus between a search field and its result
// table: it takes the focus by Tab, ignores the pointer and changes nothing.
class IgnoreKeyboardWidget : public QWidget {
    Q_OBJECT
public:
    explicit IgnoreKeyboardWidget(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(32, 32); }
};

}  // namespace pos
