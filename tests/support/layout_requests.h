#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace pos::test {

// Counts the layout passes asked of the widgets it watches.
class LayoutRequests : public QObject {
public:
    int count = 0;

    // `widget` and every widget inside it.
    void watchAll(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) ++count;
        return false;
    }
};

}  // namespace pos::test
