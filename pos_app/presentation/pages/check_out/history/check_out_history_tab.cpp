/*
 * Replaces the whole history widget instead of updating it: showing the page and a change of
 * customer both end in rebuild(), which records the customer it built for, so the listener can
 * tell a real change from other checkout states.
 */
#include "presentation/pages/check_out/history/check_out_history_tab.h"

#include <QVBoxLayout>

#include "application/sale/check_out_cubit.h"
#include "presentation/pages/check_out/history/check_out_history.h"
#include "presentation/shared_feature/look_ups/look_up_scope.h"

namespace pos {

CheckOutHistoryTab::CheckOutHistoryTab(CheckOutCubit& checkOut, const LookUpScope& scope, QWidget* parent)
    : QWidget(parent), checkOut_(checkOut), scope_(std::make_shared<const LookUpScope>(scope)) {
    setObjectName(QStringLiteral("CheckOutHistoryTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    listening_ = checkOut_.listen([this](const CheckOutState& state) {
        // Customers are compared by pointer, so another object counts as a change. A change while
        // hidden is skipped here, as showEvent rebuilds anyway.
        if (state.customer != shownFor_ && isVisible()) rebuild();
    });
}

CheckOutHistoryTab::~CheckOutHistoryTab() { listening_.cancel(); }

CheckOutHistory* CheckOutHistoryTab::history() const { return history_; }

void CheckOutHistoryTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    rebuild();
}

void CheckOutHistoryTab::rebuild() {
    shownFor_ = checkOut_.state().customer;
    if (history_) {
        history_->hide();
        history_->deleteLater();
    }
    history_ = new CheckOutHistory(shownFor_, *scope_);
    layout()->addWidget(history_);
}

}  // namespace pos
