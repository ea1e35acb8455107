/*
 * Assembles the payment panel and owns the ProcessCheckOutCubit its check-out button works with.
 * The totals and the clear button use the page's CheckOutCubit directly.
 */
#include "presentation/pages/check_out/payment/process_check_out_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "application/sale/process_check_out_cubit.h"
#include "presentation/pages/check_out/check_out_scope.h"
#include "presentation/pages/check_out/payment/clear_button.h"
#include "presentation/pages/check_out/payment/process_check_out_button.h"
#include "presentation/pages/check_out/totals/cash_view.h"

namespace pos {

ProcessCheckoutView::ProcessCheckoutView(CheckOutCubit& checkOut, const CheckOutScope& scope, QWidget* parent)
    : QWidget(parent),
      cubit_(std::make_unique<ProcessCheckOutCubit>(checkOut, scope.processCheckOutServices,
                                                    scope.networkCallsFor(this))) {
    setObjectName(QStringLiteral("ProcessCheckoutView"));
    cashView_ = new CashView(checkOut);
    clear_ = new ClearButton(checkOut);
    checkOut_ = new ProcessCheckOutButton(*cubit_, scope);

    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    buttons->addWidget(clear_, 1);
    buttons->addWidget(checkOut_, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The totals and the buttons share the width 6 to 4: of 1012 pixels the gap takes 12, leaving
    // about 600 and 400.
    layout->addWidget(cashView_, 6);
    layout->addLayout(buttons, 4);
}

// Left to QWidget, the children would be deleted after the members, and the check-out button would
// cancel its subscription on a cubit already gone. Deleting a child also removes it from its
// parent, so it is not deleted twice.
ProcessCheckoutView::~ProcessCheckoutView() {
    // The widgets stop listening before the holder goes.
    delete checkOut_;
    delete clear_;
}

void ProcessCheckoutView::setFocusBack(std::function<void()> focusBack) {
    // The first button gets a copy and the second the original; moving it here already would leave
    // the check-out button without a callback.
    clear_->setFocusBack(focusBack);
    checkOut_->setFocusBack(std::move(focusBack));
}

}  // namespace pos
