#pragma once

#include <chrono>
#include <functional>

#include <QTimer>

#include "design_system_widgets/buttons/focus_button.h"

namespace pos {

// A focus button whose action runs 500 ms after its last press: a press
// within that time starts the wait again, so a burst of presses acts once.
// A wait still pending when the button goes away is dropped.
class ReservedButtonWidget : public FocusButton {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kWait{500};

    ReservedButtonWidget(std::function<void()> action, QSize size, PlainForm form, QWidget* parent = nullptr);

    bool pending() const { return timer_.isActive(); }
    // Drops the pending wait; true when there was one.
    bool cancelPending();

private:
    QTimer timer_;
};

}  // namespace pos
