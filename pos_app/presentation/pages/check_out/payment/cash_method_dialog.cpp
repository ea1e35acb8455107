/*
 * Collects a cash payment: digits keyed on the keypad go through the receivedCash_ controller to
 * the cubit, and each state the cubit reports comes back through render(), which writes the bill
 * and the change and sets what may be pressed. The constructor builds every widget before it
 * starts listening, because render() uses the fields and buttons without null checks. The sale
 * lives in the dialog, and processPayByCash takes the cashier and member from it. Closing goes
 * through finish(), and open() turns that result into the one answer its caller gets.
 */
#include "presentation/pages/check_out/payment/cash_method_dialog.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/app_dialog_loading.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/label_box.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "presentation/pages/check_out/check_out_scope.h"
#include "presentation/pages/check_out/payment/payment_error_dialog.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Pixel size of the amounts when they fit; AmountFit scales down from it and returns to it.
constexpr int kAmountSize = 28;
// The widest amount a field holds: eight digits, as the keypad takes them.
const QString kWidestAmount = QStringLiteral("99,999,999");

// Keeps an amount whole in its field: the type is made smaller where the
// widest amount (or a wider text) would not fit at its size.
class AmountFit : public QObject {
public:
    // The editor owns this helper, and the controller connection has the helper as its context, so
    // both end with the editor.
    AmountFit(QLineEdit* editor, TextEditingController* controller) : QObject(editor), editor_(editor) {
        editor->installEventFilter(this);
        connect(controller, &TextEditingController::textChanged, this, [this] { fit(); });
    }

protected:
    // A new width can make the amount fit or stop fitting, so a resize measures again; the event
    // still goes on to the editor.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == editor_ && event->type() == QEvent::Resize) fit();
        return QObject::eventFilter(watched, event);
    }

private:
    // Measuring starts from the full size on each call, not from the current font, so an amount
    // shrunk in a narrow field grows back once there is room. The font is set only when it
    // differs, which leaves the editor alone when nothing changed.
    void fit() {
        QFont font = editor_->font();
        font.setPixelSize(kAmountSize);
        const QFontMetricsF metrics(font);
        const qreal needed =
            std::max(metrics.horizontalAdvance(kWidestAmount), metrics.horizontalAdvance(editor_->text()));
        // The line edit keeps a few pixels of its own on each side.
        const qreal room = editor_->contentsRect().width() - 8;
        // With 120 pixels of room and 160 needed, 28 * 120 / 160 gives 21. The cast rounds down,
        // so the text stays within the room, and 10 is the floor even if the text then overflows.
        // Without positive room, as before the first layout, the full size stays.
        if (room > 0 && needed > room) font.setPixelSize(std::max(10, static_cast<int>(kAmountSize * room / needed)));
        if (font != editor_->font()) editor_->setFont(font);
    }

    QLineEdit* editor_;
};

// Makes one of the three amount fields. All are read-only, so their text changes through the
// controller alone; `entered` is true just for the received cash, and the other two are shown
// disabled. Without a validator the field gets an empty function.
AppTextFormField* amountField(TextEditingController* controller, bool entered,
                              std::function<std::optional<QString>(const QString&)> validator = {}) {
    AppTextFormFieldParams params;
    params.validator = std::move(validator);
    params.controller = controller;
    params.maxLines = 1;
    params.textAlign = Qt::AlignRight;
    params.textStyle = TextStyles::textStyles(AppTheme::current()).bodyMedium.withWeight(700).withSize(kAmountSize);
    params.readOnly = true;
    params.enabled = entered;
    params.testInputShortcuts = false;
    auto* field = new AppTextFormField(std::move(params));
    // The fitting applies to a single-line editor only; the new object is not kept here because
    // the editor is its parent.
    if (auto* line = qobject_cast<QLineEdit*>(field->editor())) new AmountFit(line, controller);
    // The keypad is the only way in.
    field->editor()->setAttribute(Qt::WA_TransparentForMouseEvents);
    field->editor()->setFocusPolicy(Qt::NoFocus);
    return field;
}

}  // namespace

// The cubit is built from sale_, not from the parameter, which has been moved from by then; this
// relies on sale_ being declared before cubit_. The controllers are children of the dialog and
// exist before the fields and the keypad that share them.
CashMethodDialog::CashMethodDialog(QWidget* context, Sale sale, const CheckOutScope& scope)
    : ModalDialog(context),
      sale_(std::move(sale)),
      finalBill_(new TextEditingController(QString(), this)),
      receivedCash_(new TextEditingController(QString(), this)),
      returnedCash_(new TextEditingController(QString(), this)),
      cubit_(std::make_unique<CashMethodCubit>(sale_.cartItems, scope.cashServices, scope.callsFor(this),
                                               scope.networkCallsFor(this),
                                               CashMethodCubit::CheckOutLink{sale_.checkOut, sale_.member})) {
    setObjectName(QStringLiteral("CashMethodDialog"));
    setBarrierDismissible(false);
    panel()->setCornerRadius(0);
    panel()->setOutline(Qt::white);

    // The whole dialog takes the check-out dialog size; the body what the
    // title and the buttons leave of it.
    const QSizeF reference = DynamicSize::dynamicSize(hostSize().height()).checkOutDialog;
    // At least 40 pixels of the host stay uncovered in each direction: a reference width of 1000
    // on a host 900 wide gives 860.
    const int width = std::min(qRound(reference.width()), hostSize().width() - 40);
    const int height = std::min(qRound(reference.height()), hostSize().height() - 40);
    constexpr int kMargin = 24;
    constexpr int kButtonGap = 32;
    QWidget* title = TitleWidgets::titleBand(text(S::current().pay_by_cash_dialog_title()));
    QWidget* buttonRow = buttons();
    // The title and the buttons are built first because their size hints are needed here. With a
    // height of 700, a title of 60 and buttons of 64, the body gets 700 - 48 - 60 - 32 - 64 = 496;
    // on a low host it stops shrinking at 240.
    const int bodyHeight =
        std::max(240, height - 2 * kMargin - title->sizeHint().height() - kButtonGap - buttonRow->sizeHint().height());

    NumericKeyBoard::Params keys;
    // The keypad writes to the same controller as the received field, so a key press shows in the
    // field and reaches the cubit without further wiring. The limit of 8 digits matches
    // kWidestAmount.
    keys.controller = receivedCash_;
    keys.isMoneyInput = true;
    keys.maxLength = 8;
    keypad_ = new NumericKeyBoard(std::move(keys));

    auto* body = new QWidget;
    body->setFixedHeight(bodyHeight);
    auto* halves = new QHBoxLayout(body);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(24);
    // Half of what the margins and the gap between the halves leave: a width of 1000 gives (1000 -
    // 48 - 24) / 2 = 464.
    const int leftWidth = (width - 2 * kMargin - 24) / 2;
    halves->addWidget(leftView(leftWidth), 1);
    halves->addWidget(keypad_, 1);

    QVBoxLayout* layout = panelLayout();
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(body);
    layout->addSpacing(kButtonGap);
    layout->addWidget(buttonRow);
    panel()->setFixedWidth(width);

    connect(receivedCash_, &TextEditingController::textChanged, this,
            [this](const QString& typed) { cubit_->receivedCashChanged(typed.toStdString()); });
    // Listening starts before init(), so states reported during it are drawn; the render after it
    // draws the current state even if init() reported none.
    listening_ = cubit_->listen([this](const CashMethodState& state) { render(state); });
    cubit_->init();
    render(cubit_->state());
}

// The subscription is cancelled first, so no state reaches render() while the members go. The
// overlay is taken down here if the dialog ends while still loading.
CashMethodDialog::~CashMethodDialog() {
    listening_.cancel();
    if (loadingShown_) AppDialogLoading::hide(this);
}

CashMethodDialog* CashMethodDialog::open(QWidget* context, Sale sale, const CheckOutScope& scope, Done done) {
    auto* dialog = new CashMethodDialog(context, std::move(sale), scope);
    // Ended without a result (Escape): a stored sale is paid all the same.
    QPointer<CashMethodDialog> ending(dialog);
    dialog->openWith([ending, done = std::move(done)](ModalDialog::Result result) {
        if (!done) return;
        // A result given to finish() is the action as an int and is cast back. Without one the
        // cubit decides, but only while the dialog still exists; otherwise the answer is nullopt.
        if (result) {
            done(static_cast<PaymentMethodAction>(*result));
        } else if (ending && (ending->cubit().state().stored() || ending->cubit().state().finished)) {
            done(PaymentMethodAction::useCashOk);
        } else {
            done(std::nullopt);
        }
    });
    return dialog;
}

// Fills receivedField_, which render() needs. The stretches of 1, 1 and 2 share the spare height,
// so 400 spare pixels become 100 between the rows and 200 below the last.
QWidget* CashMethodDialog::leftView(int width) {
    const S& s = S::current();
    // The field's message is the holder's, from the same reading as the change.
    receivedField_ = amountField(receivedCash_, true, [this](const QString&) -> std::optional<QString> {
        // The text passed in is ignored and the cubit's current state is read, so the state must
        // be up to date before validate() is called. An empty error means a valid amount and
        // becomes nullopt.
        const std::string& error = cubit_->state().receivedCashError;
        if (error.empty()) return std::nullopt;
        return text(error);
    });
    receivedField_->setObjectName(QStringLiteral("_CashReceivedWidget"));

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("_LeftView"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 64, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(amountRow(s.pay_by_cash_dialog_final_bill_title(), amountField(finalBill_, false), width));
    rows->addStretch(1);
    rows->addWidget(amountRow(s.pay_by_cash_dialog_received_cash_title(), receivedField_, width));
    rows->addStretch(1);
    rows->addWidget(amountRow(s.pay_by_cash_dialog_returned_cash_title(), amountField(returnedCash_, false), width));
    rows->addStretch(2);
    return panel;
}

// The label and unit widths derive from the row's width and the field takes the rest: at 464 the
// label box is 116 wide with type of 116 / 8 = 14, and the unit is 30 wide. The minimums of 12 and
// 24 keep both readable in a narrow row.
QWidget* CashMethodDialog::amountRow(const std::string& label, AppTextFormField* field, int width) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 0, 0, 0);
    layout->setSpacing(8);
    // The label and the unit stand as high as the field's box, not its message below it.
    const int height = field->sizeHint().height();
    // The label sized by its box's width.
    QWidget* name = labelBox(label, width / 4, std::max(12, width / 4 / 8));
    name->setFixedHeight(height);
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addWidget(field, 1, Qt::AlignTop);
    auto* unit = new StyledLabel(text(S::current().yen()),
                                 TextStyles::textStyles(AppTheme::current()).bodyMedium.withWeight(700).withSize(20));
    unit->setFixedSize(std::max(24, width / 15), height);
    unit->setAlignment(Qt::AlignCenter);
    layout->addWidget(unit, 0, Qt::AlignTop);
    return row;
}

// Creates changeMethod_ and pay_, which render() updates later, so it must run before the first
// render.
QWidget* CashMethodDialog::buttons() {
    const S& s = S::current();
    CustomButtonParams change;
    change.label = text(s.select_payment_method_changed_method_button_title());
    change.onPressed = [this] {
        // A stored sale is paid whatever the button: it closes as paid.
        finish(static_cast<int>(cubit_->closeWith(PaymentMethodAction::changePaymentMethod)));
    };
    changeMethod_ = new CustomButton(std::move(change));

    CustomButtonParams pay;
    pay.label = text(s.payment_method_button_pay_title());
    pay.iconAsset = QString::fromLatin1(AppAssets::icConfigStore);
    pay.iconAlignment = IconAlignment::end;
    // Stays off until render() finds a state that allows the order to be processed.
    pay.enabled = false;
    // Nothing is returned to the button; progress, failure and completion arrive as states in
    // render().
    pay.onPressed = [this] { cubit_->processPayByCash(sale_.cashier, sale_.member); };
    pay_ = new CustomButton(std::move(pay));

    return new DialogButtonRow(changeMethod_, pay_, 38);
}

// Brings the widgets in line with one state, then acts on what it reports. Once closing_ is set,
// later states are ignored, so one reported while the dialog closes cannot finish it a second
// time.
void CashMethodDialog::render(const CashMethodState& state) {
    if (closing_) return;
    finalBill_->setText(text(state.finalBillText));
    returnedCash_->setText(text(state.returnedCashText));
    // Validates only when the shown message differs from the state's. A missing message counts as
    // an empty one, so a valid amount with no message is left alone.
    if (receivedField_->errorText().value_or(QString()) != text(state.receivedCashError)) receivedField_->validate();
    // Once stored, the amount stays the one the sale was stored with.
    keypad_->setEnabled(!state.isLoading && !state.stored() && !state.finished && !state.outcomeUnknown());

    // The current parameters are copied, changed and set again, which keeps the label, the icon
    // and the press handler.
    CustomButtonParams pay = pay_->params();
    pay.enabled = state.enableProcessOrder();
    pay_->setParams(std::move(pay));
    CustomButtonParams change = changeMethod_->params();
    change.enabled = state.enableChangePaymentMethod();
    changeMethod_->setParams(std::move(change));

    setBusy(state.isLoading);
    // The overlay is shown or hidden only when loading changes, so repeated loading states do not
    // stack it. The destructor reads the same flag.
    if (state.isLoading != loadingShown_) {
        loadingShown_ = state.isLoading;
        if (state.isLoading) {
            AppDialogLoading::show(this);
        } else {
            AppDialogLoading::hide(this);
        }
    }

    if (state.finished) {
        // The receipt went to the printer (or the printing told why not): the sale is paid.
        closing_ = true;
        finish(static_cast<int>(cubit_->closeWith(PaymentMethodAction::useCashOk)));
        return;
    }
    // Each outcome is handled once by its serial: if serial 3 failed and a key press brings a
    // state still carrying 3, no second alert opens. Successful outcomes are recorded too.
    if (state.outcome.serial != outcomeShown_) {
        outcomeShown_ = state.outcome.serial;
        if (state.outcome.failed()) PaymentErrorDialog::open(this, state.outcome.failure, {});
    }
}

}  // namespace pos
