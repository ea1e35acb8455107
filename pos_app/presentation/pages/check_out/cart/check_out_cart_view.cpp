#include "presentation/pages/check_out/cart/check_out_cart_view.h"

namespace pos {

CheckOutCartView::CheckOutCartView(CheckOutCubit&, const AppScope&, QWidget* parent) : QWidget(parent) {}

CheckOutCartView::~CheckOutCartView() = default;

}  // namespace pos
