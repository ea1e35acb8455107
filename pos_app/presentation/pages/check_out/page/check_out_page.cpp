#include "presentation/pages/check_out/page/check_out_page.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/navigator/navigator.h"
#include "presentation/pages/check_out/check_out_scope.h"
#include "presentation/pages/check_out/page/alert_dialog_widget.h"
#include "presentation/pages/check_out/page/check_out_app_bar.h"
#include "presentation/pages/check_out/page/purchase_tab_view.h"
#include "presentation/pages/check_out/page/reserved_button_action.h"
#include "presentation/pages/check_out/page/scan_bar_code_area_wrapper.h"
#include "presentation/pages/check_out/payment/process_check_out_view.h"

namespace pos {

CheckOutPage::CheckOutPage(const CheckOutScope& scope, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CheckOutPage"));
    setAutoFillBackground(true);
    // The cashier change's wait is a timer of this page: it ends with the page.
    CheckOutCubit::Delay delay = [this](std::chrono::milliseconds wait, std::function<void()> then) {
        QTimer::singleShot(wait, this, std::move(then));
    };
    cubit_ = std::make_unique<CheckOutCubit>(scope.checkOutServices, scope.callsFor(this), std::move(delay));

    const auto leaving = [this] { leave(); };
    appBar_ = new CheckOutAppBar2(new CheckOutAppBarContent2(*cubit_, scope.clock, leaving));
    purchase_ = new PurchaseTabView(*cubit_, scope, leaving);
    body_ = new ScanBarCodeAreaWrapper(*cubit_, purchase_);
    // After every payment dialog the next scan lands in the scan area. The
    // receipt's wait dialog is a window of its own: once it has gone, the
    // register's window takes the keys back (no window manager does that on
    // a register's display).
    purchase_->processCheckout()->setFocusBack([scanArea = QPointer<ScanAreaWidget>(body_->scanArea())] {
        if (!scanArea) return;
        // Asked even when Qt thinks the window active: its idea can lag behind the display's.
        if (!QApplication::activeModalWidget()) scanArea->activateWindow();
        scanArea->requestFocus();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(appBar_);
    layout->addWidget(body_, 1);

    // Takes every tap, never the focus: a scan meanwhile reaches the scan
    // area and waits its turn in the holder.
    loading_ = new QWidget(this);
    loading_->setObjectName(QStringLiteral("checkOutLoadingLayer"));
    loading_->setAttribute(Qt::WA_StyledBackground);
    loading_->setStyleSheet(QStringLiteral("QWidget#checkOutLoadingLayer { background: rgba(174, 174, 178, 77); }"));
    loading_->setFocusPolicy(Qt::NoFocus);
    auto* spinnerLayout = new QVBoxLayout(loading_);
    spinnerLayout->addWidget(new ProgressSpinner, 0, Qt::AlignCenter);
    loading_->hide();

    listening_ = cubit_->listen([this](const CheckOutState& state) { render(state); });
    cubit_->init();
}

CheckOutPage::~CheckOutPage() {
    listening_.cancel();
    // Closed within the held-cart button's wait: the hold still reaches the database.
    purchase_->heldCart()->actBeforeLeaving();
    if (failure_ && !failure_->hasEnded()) failure_->finish(std::nullopt);
    if (leaveQuestion_ && !leaveQuestion_->hasEnded()) leaveQuestion_->finish(std::nullopt);
    // The panels hold the checkout holder: they go before it does.
    delete body_;
    delete appBar_;
}

AlertDialogWidget* CheckOutPage::failureDialog() const { return failure_; }
ConfirmDialog* CheckOutPage::leaveQuestion() const { return leaveQuestion_; }

void CheckOutPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    loading_->setGeometry(rect());
}

void CheckOutPage::render(const CheckOutState& state) {
    // Read first: `state` is the holder's own and a dialog's end may publish.
    const bool loading = state.isLoading;
    const Outcome outcome = state.outcome;
    const std::size_t rows = state.cartItems.size();
    const bool held = state.reserved;
    if (loading != wasLoading_) {
        wasLoading_ = loading;
        showLoading(loading);
        if (!loading && !ready_) {
            ready_ = true;
            debugLog()->info("checkout: ready");
        }
    }
    if (rows != shownRows_) {
        shownRows_ = rows;
        debugLog()->info("checkout: {} rows", rows);
    }
    if (outcome.serial != shownOutcome_) {
        shownOutcome_ = outcome.serial;
        if (outcome.failed()) {
            // A hold for the leaving that failed keeps the page and its cart.
            leaveOnceHeld_ = false;
            showFailure(outcome.failure);
        }
    }
    if (leaveOnceHeld_ && !loading && held && rows == 0) {
        leaveOnceHeld_ = false;
        pop();
    }
}

void CheckOutPage::showLoading(bool loading) {
    loading_->setGeometry(rect());
    loading_->setVisible(loading);
    if (loading) loading_->raise();
}

void CheckOutPage::showFailure(const std::string& message) {
    // One dialog at a time: a newer failure takes the place of the one shown.
    if (failure_ && !failure_->hasEnded()) failure_->finish(std::nullopt);
    auto* dialog = new AlertDialogWidget(this, QString::fromStdString(message));
    failure_ = dialog;
    // A code scanned while it is open is refused by the scan area, never rung up unseen.
    QPointer<ScanAreaWidget> scanArea = body_->scanArea();
    dialog->openWith([scanArea](ModalDialog::Result) {
        if (scanArea) scanArea->requestFocus();
    });
}

void CheckOutPage::leave() {
    if (cubit_->paymentRunning()) {
        debugLog()->info("checkout: a payment runs, the page stays");
        return;
    }
    if (leaveOnceHeld_) return;
    // A sale that may be stored is never dropped: its write is settled first.
    if (cubit_->writeUnsettled()) {
        cubit_->refuseLeaving();
        return;
    }
    if (purchase_->heldCart()->actBeforeLeaving()) {
        leaveOnceHeld_ = true;
        return;
    }
    if (cubit_->state().cartItems.empty()) {
        pop();
        return;
    }
    if (leaveQuestion_ && !leaveQuestion_->hasEnded()) return;
    QPointer<CheckOutPage> self(this);
    ConfirmDialog::Params question;
    question.message = QString::fromStdString(S::current().your_order_information_will_be_deleted());
    question.onConfirm = [self] {
        if (!self) return;
        if (self->leaveQuestion_) self->leaveQuestion_->finish(1);
        self->pop();
    };
    auto* dialog = new ConfirmDialog(this, std::move(question));
    dialog->setObjectName(QStringLiteral("leaveCheckOut"));
    leaveQuestion_ = dialog;
    QPointer<ScanAreaWidget> scanArea = body_->scanArea();
    dialog->openWith([scanArea](ModalDialog::Result result) {
        // Staying: the next scan lands in the scan area.
        if (!result && scanArea) scanArea->requestFocus();
    });
}

void CheckOutPage::pop() {
    // Back to the page that opened the checkout, the main menu.
    debugLog()->info("checkout: left with {} rows", cubit_->state().cartItems.size());
    if (Navigator* navigator = Navigator::of(this)) navigator->pop();
}

}  // namespace pos
