/*
 * Delays the button's action: a press only starts the timer, and its timeout runs the action.
 */
#include "presentation/pages/check_out/page/reserved_button_widget.h"

#include <utility>

namespace pos {

ReservedButtonWidget::ReservedButtonWidget(std::function<void()> action, QSize size, PlainForm form, QWidget* parent)
    : FocusButton([this] { timer_.start(); }, size, std::move(form), parent) {
    // A repeating timer would run the action again every 500 ms after one press.
    timer_.setSingleShot(true);
    timer_.setInterval(kWait);
    connect(&timer_, &QTimer::timeout, this, [action = std::move(action)] {
        if (action) action();
    });
}

bool ReservedButtonWidget::cancelPending() {
    if (!timer_.isActive()) return false;
    timer_.stop();
    return true;
}

}  // namespace pos
