#pragma once

#include "utils/poppable_navigator.h"

class QScrollArea;
class QWidget;

namespace pos {

// "Back" from a control: the nearest route above `from` ends. Inside a dialog
// that is the dialog (closed with no result, unless it is busy); otherwise the
// nearest PoppableNavigator pops. False when nothing ended.
bool popNearestRoute(QWidget* from);

// Autofocus: `widget` takes the keyboard focus unless another control of its
// window already holds it.
void requestAutofocus(QWidget* widget);

// `content` in a frameless area that scrolls it when the window is too small
// for it, at its own width otherwise.
QScrollArea* scrollingContent(QWidget* content);

// As scrollingContent, for the content of a page that is built before it has
// its place in the window: the content joins the area as the area is first
// polished, so it is polished once, where it is shown. Under the
// application's style sheet, polished widgets given a new parent are polished
// again, and the area would polish its content at once to size it.
QScrollArea* scrollingContentPolishedInPlace(QWidget* content);

}  // namespace pos
