#pragma once

#include <functional>
#include <optional>

#include "application/sale/change_price_cubit.h"
#include "design_system_widgets/dialogs/custom_dialog.h"
#include "platform/subscription.h"

namespace pos {

class AppTextFormField;
class NumericKeyBoard;
class TextEditingController;

// A new pre-tax unit price for a cart row, typed on the keypad, with the price
// with tax it makes shown as it is typed. It works on a copy of the row:
// Continue answers the row to apply (ChangePriceCubit::confirm), unless the new
// price is above the list price, whose message stays under the field. Return
// answers nothing. A tap beside it does not close it.
class ChangePriceDialog : public CustomDialog {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<CartItem>)>;

    ChangePriceDialog(QWidget* context, const CartItem& row);
    ~ChangePriceDialog() override;

    static ChangePriceDialog* open(QWidget* context, const CartItem& row, Done done);

    ChangePriceCubit& cubit() { return *cubit_; }
    NumericKeyBoard* keypad() const { return keypad_; }
    AppTextFormField* newPriceField() const { return newPriceField_; }
    AppTextFormField* newPriceIncludeTaxField() const { return includeTaxField_; }

private:
    QWidget* form(int width);
    void render(const ChangePriceState& state);

    std::unique_ptr<ChangePriceCubit> cubit_;
    std::optional<CartItem> result_;
    TextEditingController* newPrice_;
    TextEditingController* newPriceIncludeTax_;
    AppTextFormField* newPriceField_ = nullptr;
    AppTextFormField* includeTaxField_ = nullptr;
    NumericKeyBoard* keypad_ = nullptr;
    Subscription listening_;
};

}  // namespace pos
