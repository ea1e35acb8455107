#include "design_system_widgets/widget_support.h"

#include <QScrollArea>
#include <QWidget>

#include "design_system_widgets/dialogs/modal_dialog.h"

namespace pos {

bool popNearestRoute(QWidget* from) {
    for (QWidget* widget = from; widget; widget = widget->parentWidget()) {
        if (auto* dialog = qobject_cast<ModalDialog*>(widget)) return dialog->dismissByUser();
        if (auto* navigator = dynamic_cast<PoppableNavigator*>(widget)) {
            if (navigator->maybePop()) return true;
        }
    }
    return false;
}

void requestAutofocus(QWidget* widget) {
    if (!widget->window()->focusWidget()) widget->setFocus(Qt::OtherFocusReason);
}

QScrollArea* scrollingContent(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace pos
