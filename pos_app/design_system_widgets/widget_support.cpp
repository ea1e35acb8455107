/*
 * Helpers for going back, taking focus and scrolling content, which work through a widget's place
 * in the widget tree. For content that must wait, the scroll area first becomes its plain parent,
 * and a one-shot event filter installs it at the area's polish event.
 */
#include "design_system_widgets/widget_support.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include "design_system_widgets/dialogs/modal_dialog.h"

namespace pos {

bool popNearestRoute(QWidget* from) {
    for (QWidget* widget = from; widget; widget = widget->parentWidget()) {
        if (auto* dialog = qobject_cast<ModalDialog*>(widget)) return dialog->dismissByUser();
        if (auto* navigator = dynamic_cast<PoppableNavigator*>(widget)) {
            // A navigator that pops nothing lets the walk go on to its ancestors, whereas a dialog
            // ends the walk whatever dismissByUser answers.
            if (navigator->maybePop()) return true;
        }
    }
    return false;
}

void requestAutofocus(QWidget* widget) {
    if (!widget->window()->focusWidget()) widget->setFocus(Qt::OtherFocusReason);
}

namespace {

QScrollArea* emptyScrollingArea() {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

// Hands the area its content at the area's first polish.
class ContentAtPolish final : public QObject {
public:
    ContentAtPolish(QScrollArea* scroll, QWidget* content) : QObject(scroll), content_(content) {
        scroll->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish) return false;
        auto* scroll = static_cast<QScrollArea*>(watched);
        // Removed first, so that the content is handed over only once.
        scroll->removeEventFilter(this);
        // The pointer is null if the content was deleted in the meantime. Otherwise setWidget
        // moves it into the viewport and shows it, which undoes the earlier hide().
        if (content_) scroll->setWidget(content_);
        // Deletion waits for the event loop because this object's own method is still running.
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> content_;
};

}  // namespace

QScrollArea* scrollingContent(QWidget* content) {
    auto* scroll = emptyScrollingArea();
    scroll->setWidget(content);
    return scroll;
}

QScrollArea* scrollingContentPolishedInPlace(QWidget* content) {
    auto* scroll = emptyScrollingArea();
    // Owned by the area meanwhile, out of sight.
    content->hide();
    content->setParent(scroll);
    new ContentAtPolish(scroll, content);
    return scroll;
}

}  // namespace pos
