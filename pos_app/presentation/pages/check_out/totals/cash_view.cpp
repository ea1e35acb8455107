#include "presentation/pages/check_out/totals/cash_view.h"

namespace pos {

CashView::CashView(CheckOutCubit&, QWidget* parent) : QWidget(parent) {}

CashView::~CashView() = default;

}  // namespace pos
