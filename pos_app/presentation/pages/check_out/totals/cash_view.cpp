/*
 * Keeps a cubit of totals in step with the checkout's cart and shows its figures in one content
 * widget that fills the view.
 */
#include "presentation/pages/check_out/totals/cash_view.h"

#include <QVBoxLayout>

#include "application/sale/cash_view_cubit.h"
#include "application/sale/check_out_cubit.h"
#include "presentation/pages/check_out/totals/cash_view_content.h"

namespace pos {

CashView::CashView(CheckOutCubit& checkOut, QWidget* parent)
    : QWidget(parent), cubit_(std::make_unique<CashViewCubit>()) {
    setObjectName(QStringLiteral("CashView"));
    // The cart goes in before the content is built, because the content draws the cubit's state at
    // once.
    cubit_->updateCartItems(checkOut.state().cartItems);
    content_ = new CashViewContent(*cubit_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    // The figures change with the cart only (not with the loading flag or a notice).
    subscription_ = checkOut.listen([this](const CheckOutState& state) {
        if (sameRows(state.cartItems, cubit_->state().cartItems)) return;
        cubit_->updateCartItems(state.cartItems);
    });
}

// Defined here since destroying the unique_ptr needs the full CashViewCubit, which the header only
// declares.
CashView::~CashView() = default;

}  // namespace pos
