#pragma once

#include <functional>
#include <optional>

#include "design_system_widgets/dialogs/modal_dialog.h"
#include "presentation/pages/withdrawal/withdrawal_option.h"

namespace pos {

class CustomButton;

// Money into or out of the till: two buttons side by side, sized from the
// window's width. It only answers the choice; a tap beside it answers none.
class WithdrawalOptions : public ModalDialog {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<WithdrawalOption>)>;

    explicit WithdrawalOptions(QWidget* context);

    // Opens the dialog over the window of `context`; `done` hears the choice once.
    static WithdrawalOptions* open(QWidget* context, Done done);

    // The unit the dialog is measured in: a quarter of the window's width, less 16.
    static qreal unitFor(int windowWidth) { return windowWidth / 4.0 - 16; }

    CustomButton* enterMoneyButton() const { return enterMoney_; }
    CustomButton* withdrawalButton() const { return withdrawal_; }

private:
    CustomButton* enterMoney_;
    CustomButton* withdrawal_;
};

}  // namespace pos
