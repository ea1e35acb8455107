#pragma once

class QWidget;

namespace pos {

// A widget that shows a stack of pages and can take the top one away: the
// section navigators implement it.
class PoppableNavigator {
public:
    virtual ~PoppableNavigator() = default;
    // Takes the top page away; false when there is nothing to take.
    virtual bool maybePop() = 0;
};

// "Back" from a control: the nearest route above `from` ends. Inside a dialog
// that is the dialog (closed with no result, unless it is busy); otherwise the
// nearest PoppableNavigator pops. False when nothing ended.
bool popNearestRoute(QWidget* from);

// Autofocus: `widget` takes the keyboard focus unless another control of its
// window already holds it.
void requestAutofocus(QWidget* widget);

}  // namespace pos
