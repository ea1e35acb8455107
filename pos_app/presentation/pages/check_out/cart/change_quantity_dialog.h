#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "application/sale/change_quantity_cubit.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "platform/subscription.h"

namespace pos {

class AppTextFormField;
class DialogButtonRow;
class NumericKeyBoard;
class TextEditingController;

// The quantity of a cart row, typed on the keypad (at most 8 digits, grouped).
// The field starts empty; Confirmation answers (product id, quantity) and is
// enabled only while the field holds a quantity of at least 1. Cancel answers
// nothing.
class ChangeQuantityDialog : public ModalDialog {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<ChangeQuantityCubit::Chosen>)>;

    ChangeQuantityDialog(QWidget* context, std::shared_ptr<const ProductDto> product, int64_t quantity);
    ~ChangeQuantityDialog() override;

    static ChangeQuantityDialog* open(QWidget* context, std::shared_ptr<const ProductDto> product, int64_t quantity,
                                      Done done);

    ChangeQuantityCubit& cubit() { return cubit_; }
    NumericKeyBoard* keypad() const { return keypad_; }
    AppTextFormField* field() const { return field_; }
    DialogButtonRow* buttons() const { return buttons_; }

private:
    void render(const ChangeQuantityState& state);

    ChangeQuantityCubit cubit_;
    std::optional<ChangeQuantityCubit::Chosen> chosen_;
    TextEditingController* quantity_;
    AppTextFormField* field_ = nullptr;
    NumericKeyBoard* keypad_ = nullptr;
    DialogButtonRow* buttons_ = nullptr;
    Subscription listening_;
};

}  // namespace pos
