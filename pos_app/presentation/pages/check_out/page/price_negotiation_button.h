#pragma once

#include <functional>

#include "design_system_widgets/buttons/focus_button.h"

namespace pos {

struct CustomerDto;
class CheckOutCubit;

// The action group's price negotiation button. Pressed with a member in the
// sale, it negotiates for that member; without one it only says to scan a
// member card, and the focus goes back to the scan area.
class PriceNegotiationButton : public FocusButton {
    Q_OBJECT
public:
    using Negotiate = std::function<void(const CustomerDto& member)>;

    // Shown disabled by the group when `negotiate` is empty.
    PriceNegotiationButton(CheckOutCubit& checkOut, Negotiate negotiate, QSize size, QWidget* parent = nullptr);

private:
    void press();

    CheckOutCubit& checkOut_;
    Negotiate negotiate_;
};

}  // namespace pos
