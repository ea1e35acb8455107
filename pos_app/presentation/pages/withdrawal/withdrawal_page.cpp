#include "presentation/pages/withdrawal/withdrawal_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/app_bar/app_bar_content.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/app_dialog_loading.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/require_widget.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "design_system_widgets/title_widgets.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/navigator/navigator.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/store_operation/store_day_scope.h"
#include "utils/qt_text.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

TextStyle rowStyle() { return TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(20); }

// A row of the left panel: the label, then the value, sharing the width.
QWidget* labelledRow(QWidget* label, QWidget* value, int labelShare, int valueShare) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, labelShare, Qt::AlignTop);
    layout->addWidget(value, valueShare);
    return row;
}

// An edit that would make the note longer than the page keeps keeps the old note.
TextEditingValue capNote(const TextEditingValue& oldValue, const TextEditingValue& newValue) {
    return QString::fromStdString(newValue.text).toUcs4().size() > WithdrawalPage::kMaxNoteLength ? oldValue : newValue;
}

}  // namespace

WithdrawalPage::WithdrawalPage(const StoreDayScope& scope, QWidget* parent)
    : QWidget(parent),
      numberController_(new TextEditingController(QString(), this)),
      noteController_(new TextEditingController(QString(), this)),
      cubit_(std::make_unique<MoneyWithdrawalCubit>(scope.withdrawalServices, scope.callsFor(this))) {
    setObjectName(QStringLiteral("WithdrawalPage"));
    setAutoFillBackground(true);
    const S& s = S::current();

    AppBarContent::Params bar;
    bar.title = text(s.withdrawal_title());
    bar.sources = scope.appBar;

    auto* halves = new QHBoxLayout;
    halves->setSpacing(32);
    halves->addWidget(leftView(), 1);
    NumericKeyBoard::Params keys;
    keys.controller = numberController_;
    keys.isMoneyInput = true;
    keys.maxLength = kMaxDigits;
    keypad_ = new NumericKeyBoard(std::move(keys));
    halves->addWidget(keypad_, 1);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(32, 16, 32, 24);
    content->setSpacing(16);
    content->addWidget(TitleWidgets::titleBand(text(s.withdraw_money())));
    content->addLayout(halves, 1);
    content->addWidget(buttonGroup());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TovixAppBar(new AppBarContent(bar)));
    layout->addLayout(content, 1);

    // The start-up load shows no overlay: the listener starts from its loading state.
    cubit_->init();
    wasLoading_ = cubit_->state().isLoading;
    listening_ = cubit_->listen([this](const MoneyWithdrawalState& state) { render(state); });
}

WithdrawalPage::~WithdrawalPage() {
    listening_.cancel();
    if (wasLoading_) AppDialogLoading::hide(this);
}

QWidget* WithdrawalPage::leftView() {
    const S& s = S::current();
    const TextStyle style = rowStyle();

    auto* moneyLabel = new QWidget;
    auto* moneyLabelLayout = new QHBoxLayout(moneyLabel);
    moneyLabelLayout->setContentsMargins(0, 0, 0, 0);
    moneyLabelLayout->addWidget(new StyledLabel(text(s.money()), style));
    moneyLabelLayout->addWidget(new RequireWidget);
    moneyLabelLayout->addStretch();

    AppTextFormFieldParams amount;
    amount.controller = numberController_;
    amount.hint = text(s.enter_money_hint());
    amount.textStyle = style;
    amount.maxLines = 1;
    amount.numberInput = true;
    // The message comes from the same reading as the amount that is stored.
    amount.validator = [](const QString& value) -> std::optional<QString> {
        const WithdrawalAmount read = WithdrawalAmount::read(value.toStdString());
        if (read.amount) return std::nullopt;
        return text(read.error);
    };
    amountField_ = new AppTextFormField(std::move(amount));
    // Keyed on the keypad only.
    amountField_->editor()->setAttribute(Qt::WA_TransparentForMouseEvents);
    amountField_->editor()->setFocusPolicy(Qt::NoFocus);
    connect(numberController_, &TextEditingController::textChanged, this, [this] {
        if (amountField_->errorText()) amountField_->validate();
    });

    staffName_ = new StyledLabel(QString(), style);

    AppTextFormFieldParams note;
    note.controller = noteController_;
    note.hint = text(s.enter_note_hint());
    note.textStyle = style;
    note.inputFormatters = {capNote};
    noteField_ = new AppTextFormField(std::move(note));
    // The note's box is 200 high from the start; its lines fill it from the
    // top, and a click anywhere in it puts the cursor in the note.
    if (QWidget* box = noteField_->editor()->parentWidget()) {
        box->setMinimumHeight(200);
        box->layout()->setAlignment(noteField_->editor(), Qt::AlignTop);
        box->setFocusPolicy(Qt::ClickFocus);
        box->setFocusProxy(noteField_->editor());
    }

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("_LeftView"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(24);
    rows->addWidget(labelledRow(moneyLabel, amountField_, 3, 8));
    rows->addWidget(labelledRow(new StyledLabel(text(s.staff_name()), style), staffName_, 5, 5));
    rows->addWidget(
        labelledRow(new StyledLabel(text(s.enter_note_title()) + QStringLiteral("     "), style), noteField_, 3, 8));
    rows->addStretch();
    return panel;
}

QWidget* WithdrawalPage::buttonGroup() {
    const S& s = S::current();
    CustomButtonParams cancel;
    cancel.label = text(s.cancel());
    cancel.iconAsset = QString::fromLatin1(AppAssets::icBack);
    cancel.iconAlignment = IconAlignment::start;
    cancel.onPressed = [this] { leave(); };
    cancel_ = new CustomButton(std::move(cancel));
    // Both act only on a press aimed at them: neither holds the keyboard, so
    // a space or Enter meant for the note never stores a withdrawal nor
    // throws the page's input away.
    cancel_->setFocusPolicy(Qt::NoFocus);

    CustomButtonParams confirmation;
    confirmation.label = text(s.button_title_confirmation());
    confirmation.iconAsset = QString::fromLatin1(AppAssets::icConfigStore);
    confirmation.iconAlignment = IconAlignment::end;
    confirmation.onPressed = [this] { confirm(); };
    confirm_ = new CustomButton(std::move(confirmation));
    confirm_->setFocusPolicy(Qt::NoFocus);

    return new DialogButtonRow(cancel_, confirm_, 70);
}

void WithdrawalPage::render(const MoneyWithdrawalState& state) {
    staffName_->setText(state.user ? text(state.user->nameRM.value_or("")) : QString());

    // Pressed again only once the row is stored or refused.
    CustomButtonParams confirmation = confirm_->params();
    confirmation.enabled = !cubit_->saving();
    confirm_->setParams(std::move(confirmation));

    if (!state.amountError.empty()) amountField_->validate();

    const bool loadEnded = wasLoading_ && !state.isLoading;
    if (state.isLoading != wasLoading_) {
        wasLoading_ = state.isLoading;
        if (state.isLoading) {
            AppDialogLoading::show(this);
        } else {
            AppDialogLoading::hide(this);
        }
    }

    if (state.outcome.serial != shownOutcome_) {
        shownOutcome_ = state.outcome.serial;
        if (state.outcome.failed()) {
            auto* notice = new BaseDialog(this, text(state.outcome.failure), 200);
            notice->setObjectName(QStringLiteral("withdrawalFailure"));
            notice->openWith();
        }
    }
    // Once, on the state that ends the save.
    // The amount is the stored row's: a kept withdrawal settled by this press
    // may be of another amount than the one typed.
    if (state.stored && loadEnded) {
        stored(QString::fromStdString(FormatMoneyInt::formatMoney(state.stored->withdrawMoneyRM.value_or(0))));
    }
}

void WithdrawalPage::confirm() {
    if (cubit_->saving()) return;
    cubit_->saveWithdrawal(numberController_->text().toStdString(), noteController_->text().toStdString());
}

void WithdrawalPage::stored(const QString& shownAmount) {
    // The main menu comes up over the page, which stays beneath it; the
    // notice stands over the window.
    QWidget* host = window();
    if (Navigator* navigator = Navigator::of(this)) navigator->push(QString::fromLatin1(routes::mainMenuPage));
    auto* notice = new BaseDialog(host, text(S::current().withdrawal_money(shownAmount.toStdString())), 200);
    notice->setObjectName(QStringLiteral("withdrawalStored"));
    notice->openWith();
}

void WithdrawalPage::leave() {
    // Back to the main menu that opened the page.
    if (Navigator* navigator = Navigator::of(this)) navigator->pop();
}

}  // namespace pos
