#include "presentation/pages/check_out/payment/process_check_out_view.h"

namespace pos {

ProcessCheckoutView::ProcessCheckoutView(CheckOutCubit&, const AppScope&, QWidget* parent) : QWidget(parent) {}

ProcessCheckoutView::~ProcessCheckoutView() = default;

}  // namespace pos
