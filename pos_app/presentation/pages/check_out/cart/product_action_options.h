#pragma once

#include <array>
#include <optional>
#include <string>

#include "design_system_widgets/dialogs/modal_dialog.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

class CustomButton;

// What the cashier can do with a product row of the cart.
enum class ProductActionOption { changePrice, changeQuantity, detail, negotiation };

// "ProductActionOption.changePrice" and so on.
std::string toString(ProductActionOption option);

// The options for a tapped product row: the product's name over four large
// buttons, each ending the dialog with its option; a tap beside it ends it
// with none. Sized from the window's width w: 3w/4 + 192 wide.
class ProductActionOptions : public ModalDialog {
    Q_OBJECT
public:
    static constexpr std::array<ProductActionOption, 4> kOptions = {
        ProductActionOption::changePrice, ProductActionOption::changeQuantity, ProductActionOption::detail,
        ProductActionOption::negotiation};

    ProductActionOptions(QWidget* context, const CartItem& row);

    CustomButton* button(ProductActionOption option) const { return buttons_[static_cast<int>(option)]; }
    // The option a result stands for.
    static std::optional<ProductActionOption> optionOf(Result result);

private:
    std::array<CustomButton*, 4> buttons_{};
};

}  // namespace pos
