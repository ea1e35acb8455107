#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "application/catalog/product_detail_cubit.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "domain/entities/cart_item_entity.h"
#include "platform/subscription.h"

class QGridLayout;
class QLabel;

namespace pos {

struct CheckOutScope;
class CustomButton;

// The catalogue information of a cart row's product: code, category, maker,
// names, prices, the self-medication mark, selling point, size, shelf life
// and the products recommended with it. It changes nothing in the cart.
class ProductDetailDialog : public ModalDialog {
    Q_OBJECT
public:
    ProductDetailDialog(QWidget* context, const CartItem& row, ProductDetailCubit::Services services,
                        const CheckOutScope& scope);
    ~ProductDetailDialog() override;

    // Opens the dialog over `context` and starts its reads; `closed` runs when it ends.
    static ProductDetailDialog* open(QWidget* context, const CartItem& row, const CheckOutScope& scope,
                                     std::function<void()> closed);

    ProductDetailCubit& cubit() { return *cubit_; }
    // The value shown beside a label, by the label's object name ("code", "category", ...).
    QString valueOf(const QString& name) const;
    int recommendedCount() const;
    CustomButton* closeButton() const { return close_; }

private:
    void render(const ProductDetailState& state);

    std::unique_ptr<ProductDetailCubit> cubit_;
    QLabel* category_ = nullptr;
    QLabel* maker_ = nullptr;
    QGridLayout* recommended_ = nullptr;
    QWidget* recommendedGrid_ = nullptr;
    std::vector<std::shared_ptr<const ProductDto>> shownRecommended_;
    CustomButton* close_ = nullptr;
    Subscription listening_;
};

}  // namespace pos
