#pragma once

#include <functional>

#include "design_system_widgets/buttons/custom_button.h"

namespace pos {

class CheckOutCubit;

// Clears the sale being rung up: with rows in the cart it asks first
// (`your_order_information_will_be_deleted`); an empty sale is cleared at
// once. The cashier, the register and the held-cart flag stay.
class ClearButton : public CustomButton {
    Q_OBJECT
public:
    explicit ClearButton(CheckOutCubit& checkOut, QWidget* parent = nullptr);

    // Runs once the question is answered, or at once: the scan area takes the focus again.
    void setFocusBack(std::function<void()> focusBack) { focusBack_ = std::move(focusBack); }

private:
    void pressed();
    void giveBackFocus() const;

    CheckOutCubit& checkOut_;
    std::function<void()> focusBack_;
};

}  // namespace pos
