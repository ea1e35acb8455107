/*
 * Wraps a navigator in a margin-free section and turns the back key and back mouse button into
 * pops. The innermost section is asked first, then those around it.
 */
#include "presentation/navigator/navigator_support.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "design_system_widgets/widget_support.h"

namespace pos {

NavigatorSupport::NavigatorSupport(const QString& initialRoute, Navigator::RouteFactory factory, QWidget* parent)
    : QWidget(parent), navigator_(new Navigator(std::move(factory), initialRoute, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(navigator_);
}

bool NavigatorSupport::handleBackRequest() {
    if (navigator_->pop()) return true;
    // The search starts at the parent, since this section's own navigator has just refused.
    return popNearestRoute(parentWidget());
}

void NavigatorSupport::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Back) {
        handleBackRequest();
        // Accepted even when nothing popped, so the event does not climb to an outer section and
        // ask again.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NavigatorSupport::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton) {
        handleBackRequest();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace pos
