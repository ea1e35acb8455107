/*
 * Drives the payment dialogs from the states of a ProcessCheckOutCubit. A press only asks the
 * cubit to validate the coupons; render() then reacts to each change of kind by showing the
 * overlay, a payment dialog or an alert. The payment dialogs hand their result back to
 * paymentDialogClosed, and the alerts change the cart where needed and return the focus. Dialog
 * callbacks hold a QPointer to the button, because it may be destroyed while a dialog is open.
 */
#include "presentation/pages/check_out/payment/process_check_out_button.h"

#include <QPointer>

#include "design_system_widgets/dialogs/app_dialog_loading.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/check_out/payment/cash_method_dialog.h"
#include "presentation/pages/check_out/payment/process_check_out_alert_dialog.h"
#include "presentation/pages/check_out/payment/select_payment_method_dialog.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Colours depend on `enabled`, so a change of that flag needs a whole new set of parameters. No
// press handler is included.
CustomButtonParams looks(bool enabled) {
    const ThemeData& theme = AppTheme::current();
    CustomButtonParams params;
    params.label = QString::fromStdString(S::current().check_out_process_check_out_btn_title());
    params.enabled = enabled;
    params.backgroundColor = enabled ? theme.colorScheme.primary : theme.appExtension.button;
    const QColor label = enabled ? QColor(Qt::white) : QColor(Qt::black);
    params.foregroundColor = label;
    params.textStyle = TextStyles::textStyles(theme).bodyLarge.withWeight(700).withSize(32).withColor(label);
    params.borderRadius = 8;
    return params;
}

}  // namespace

ProcessCheckOutButton::ProcessCheckOutButton(ProcessCheckOutCubit& cubit, const CheckOutScope& scope, QWidget* parent)
    : CustomButton(looks(cubit.enabled()), parent), cubit_(cubit), scope_(scope) {
    setObjectName(QStringLiteral("ProcessCheckOutButton"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    CustomButtonParams params = looks(cubit_.enabled());
    params.onPressed = [this] { cubit_.validateCoupons(); };
    setParams(std::move(params));
    listening_ = cubit_.listen([this](const ProcessCheckOutState& state) { render(state); });
}

// Cancelling first keeps render() from running on a button being destroyed; an overlay still up is
// then hidden, as no later state would do it.
ProcessCheckOutButton::~ProcessCheckOutButton() {
    listening_.cancel();
    if (loadingShown_) AppDialogLoading::hide(this);
}

void ProcessCheckOutButton::render(const ProcessCheckOutState& state) {
    // The button is rebuilt only when its enabled flag changes. looks() returns no handler, so it
    // must be set again here or the button would stop reacting.
    if (params().enabled != cubit_.enabled()) {
        CustomButtonParams params = looks(cubit_.enabled());
        params.onPressed = [this] { cubit_.validateCoupons(); };
        setParams(std::move(params));
    }

    // Each kind is acted on once, when the press reaches it: a state that only
    // brings the cart again (the paid sale's empty cart) opens nothing.
    const ProcessCheckOutKind previous = shownKind_;
    // Recorded before anything opens, so a state reported meanwhile is compared with this kind and
    // not the previous one.
    shownKind_ = state.kind;
    if (state.kind == previous) return;

    // Loading has ended whenever this is reached with the flag set, so the overlay goes before the
    // next dialog opens.
    if (loadingShown_) {
        loadingShown_ = false;
        AppDialogLoading::hide(this);
    }
    switch (state.kind) {
        case ProcessCheckOutKind::loading:
            loadingShown_ = true;
            AppDialogLoading::show(this);
            break;
        case ProcessCheckOutKind::couponsAreValid:
        case ProcessCheckOutKind::selectPaymentMethod:
            openSelection();
            break;
        case ProcessCheckOutKind::storedSale:
            // Found stored: its cash dialog prints its receipt, nothing is paid.
        case ProcessCheckOutKind::payByCash:
            openCashDialog();
            break;
        case ProcessCheckOutKind::invalidCoupons: {
            QPointer<ProcessCheckOutButton> self(this);
            // The rows are copied into the callback because it runs after render() has returned.
            // The coupons leave the cart only once the alert is closed.
            ProcessCheckOutAlertDialog::open(this, state.outcome.failure, [self, rows = state.invalidCoupons] {
                if (!self) return;
                self->cubit_.removeInvalidCoupons(rows);
                self->giveBackFocus();
            });
            break;
        }
        case ProcessCheckOutKind::networkFailure: {
            QPointer<ProcessCheckOutButton> self(this);
            // Here every coupon is removed, not just listed rows as for invalid coupons.
            ProcessCheckOutAlertDialog::open(this, state.outcome.failure, [self] {
                if (!self) return;
                self->cubit_.removeAllCoupon();
                self->giveBackFocus();
            });
            break;
        }
        case ProcessCheckOutKind::failure: {
            QPointer<ProcessCheckOutButton> self(this);
            // A general failure leaves the cart as it is and only returns the focus.
            ProcessCheckOutAlertDialog::open(this, state.outcome.failure, [self] {
                if (self) self->giveBackFocus();
            });
            break;
        }
        case ProcessCheckOutKind::idle:
            // The payment's last dialog closed: the scan area takes the focus again.
            if (previous != ProcessCheckOutKind::loading && paymentRuns(previous)) giveBackFocus();
            break;
    }
}

// The chosen action goes to the cubit, whose next state decides what opens; nullopt passes on a
// close without a choice.
void ProcessCheckOutButton::openSelection() {
    QPointer<ProcessCheckOutButton> self(this);
    SelectPaymentMethodDialog::open(this, [self](std::optional<PaymentMethodAction> result) {
        if (self) self->cubit_.paymentDialogClosed(result);
    });
}

// Opens the cash dialog for the sale being paid. Without a sale or a cashier it reports a close
// with no result, so the cubit still gets an answer though no dialog opened.
void ProcessCheckOutButton::openCashDialog() {
    const CheckOutState* sale = cubit_.payingSale();
    if (!sale || !sale->cashier) {
        // The payment was refused without a cashier before it got here.
        debugLog()->error("cash dialog: no sale or no cashier to pay with");
        cubit_.paymentDialogClosed(std::nullopt);
        return;
    }
    QPointer<ProcessCheckOutButton> self(this);
    // The dialog's Sale has its own customer, cashier and cart members, so it does not keep the
    // pointer from payingSale(). A sale without a customer gets an empty member.
    CashMethodDialog::Sale paying{sale->customer ? std::optional<CustomerDto>(*sale->customer) : std::nullopt,
                                  *sale->cashier, sale->cartItems, cubit_.checkOut().reference()};
    CashMethodDialog::open(this, std::move(paying), scope_, [self](std::optional<PaymentMethodAction> result) {
        if (self) self->cubit_.paymentDialogClosed(result);
    });
}

void ProcessCheckOutButton::giveBackFocus() const {
    if (focusBack_) focusBack_();
}

}  // namespace pos
