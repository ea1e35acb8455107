#include "presentation/pages/authentication/login_dialog.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/require_widget.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int kKeypadSide = 430;
constexpr int kBarcodeIconSide = 24;
// The room a dialog leaves around it inside the window.
constexpr int kInsetX = 40;
constexpr int kInsetY = 24;

QString text(const std::string& value) { return QString::fromStdString(value); }

// The barcode picture at the end of the staff-code field.
QWidget* barcodeIcon() {
    auto* icon = new QLabel;
    icon->setPixmap(AppAssets::svgPixmap(AppAssets::icBarCode, QSize(kBarcodeIconSide, kBarcodeIconSide)));
    icon->setFixedSize(kBarcodeIconSide, kBarcodeIconSide);
    return icon;
}

TextInputFormatter withoutWhitespace() {
    return [](const TextEditingValue&, const TextEditingValue& edited) {
        TextEditingValue value = edited;
        std::erase_if(value.text, [](unsigned char c) { return std::isspace(c) != 0; });
        if (value.text != edited.text)
            value.selection = TextRange{static_cast<int>(value.text.size()), static_cast<int>(value.text.size())};
        return value;
    };
}

}  // namespace

BarcodeTextField::BarcodeTextField(AuthCubit& auth, int optionNumber, TextEditingController* controller,
                                   QWidget* parent)
    : QWidget(parent), auth_(auth), optionNumber_(optionNumber) {
    const S& s = S::current();
    const TextStyle labelStyle =
        TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(26).withWeight(500).withColor(Qt::black);
    auto* label = new StyledLabel(text(s.openingProcess_staffCode()), labelStyle);

    AppTextFormFieldParams params;
    params.controller = controller;
    params.readOnly = true;
    params.autoValidate = true;
    params.maxLines = 1;
    params.hint = text(s.openingProcess_enter_or_scan());
    params.inputFormatters = {withoutWhitespace()};
    params.autocorrect = false;
    params.enableSuggestions = false;
    params.enableIMEPersonalizedLearning = false;
    params.suffix = barcodeIcon();
    params.onChanged = [this](const QString&) { auth_.resetFailure(); };
    params.validator = [this](const QString& value) -> std::optional<QString> {
        const AuthState::Flags& flags = auth_.state().flags();
        debugLog()->debug("validator: {} -- {}", flags.errorValue.value_or("null"), flags.isFailure);
        if (value.trimmed().isEmpty()) return text(S::current().err_com_001());
        if (flags.isFailure) return text(flags.errorValue.value_or(""));
        return std::nullopt;
    };
    // Saving the form submits the code: the store opening for option 1, the
    // settings role for option 6.
    params.onSaved = [this](const std::optional<QString>&) {
        const auto* controller = field_->controller();
        auth_.login(controller ? controller->text().toStdString() : std::string(), optionNumber_ == 1,
                    optionNumber_ == 6);
    };
    field_ = new AppTextFormField(std::move(params));
    // The staff code is the cashier's login token: it is never shown.
    if (auto* edit = qobject_cast<QLineEdit*>(field_->editor())) edit->setEchoMode(QLineEdit::Password);

    NumericKeyBoard::Params keys;
    keys.controller = controller;
    keys.isMoneyInput = false;
    keys.onKey = [controller](const QString& key) { controller->setText(controller->text() + key); };
    keys.onActionKey = [this] { focusField(); };
    keypad_ = new NumericKeyBoard(std::move(keys));
    keypad_->setFixedSize(kKeypadSide, kKeypadSide);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(16);
    titleRow->addWidget(label);
    titleRow->addWidget(new RequireWidget);
    titleRow->addStretch();

    auto* left = new QVBoxLayout;
    left->setSpacing(16);
    left->addStretch();
    left->addLayout(titleRow);
    left->addWidget(field_);
    left->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(48);
    layout->addLayout(left, 1);
    layout->addWidget(keypad_, 0, Qt::AlignVCenter);
}

void BarcodeTextField::focusField() {
    if (QWidget* editor = field_->editor(); editor && !editor->hasFocus()) editor->setFocus(Qt::OtherFocusReason);
}

LoginBarcode::LoginBarcode(AuthCubit& auth, int optionNumber, std::function<void()> onReturn, QWidget* parent)
    : QWidget(parent), auth_(auth), controller_(new TextEditingController(QString(), this)) {
    const S& s = S::current();
    // Every change of the code clears the last failure, before the field checks itself again.
    connect(controller_, &TextEditingController::textChanged, this, [this] { auth_.resetFailure(); });

    form_ = new AppForm;
    barcodeField_ = new BarcodeTextField(auth_, optionNumber, controller_);
    buttons_ = new DialogButtonRow(
        text(s.openingProcess_return()),
        [this, onReturn = std::move(onReturn)] {
            buttons_->returnButton()->setFocus();
            if (onReturn) onReturn();
        },
        text(s.sign_in()), [this] { signIn(); });
    auto* formLayout = new QVBoxLayout(form_);
    formLayout->setContentsMargins(48, 24, 48, 32);
    formLayout->addWidget(barcodeField_, 1);
    formLayout->addWidget(buttons_);

    auto* formPage = new QWidget;
    auto* formPageLayout = new QVBoxLayout(formPage);
    formPageLayout->setContentsMargins(24, 24, 24, 0);
    formPageLayout->setSpacing(0);
    formPageLayout->addWidget(TitleWidgets::titleBand(text(s.login_title())));
    formPageLayout->addWidget(form_, 1);

    pages_ = new QStackedWidget;
    pages_->addWidget(formPage);
    pages_->addWidget(new AppLoadingWidget);

    // The scanner types into the whole dialog; its code replaces the field's, even when empty.
    scanArea_ = new ScanAreaWidget(
        [this](const QString& code) {
            controller_->setText(code);
            signIn();
        },
        pages_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scanArea_);

    subscription_ = auth_.listen([this](const AuthState& state) { render(state); });
    render(auth_.state());
}

LoginBarcode::~LoginBarcode() { controller_->disconnect(this); }

bool LoginBarcode::formShown() const { return pages_->currentIndex() == 0; }

void LoginBarcode::signIn() {
    // No second login while one runs: the form is not there to save.
    if (!formShown()) return;
    form_->save();
}

void LoginBarcode::render(const AuthState& state) {
    const AuthState::Flags& flags = state.flags();
    const bool wasLoading = !formShown();
    pages_->setCurrentIndex(flags.isLoading ? 1 : 0);
    if (flags.isLoading) return;
    if (wasLoading) barcodeField_->focusField();
    if (flags.isFailure) {
        // Once the form is back on screen the field shows the failure.
        QTimer::singleShot(0, form_, [form = form_] { form->validate(); });
    }
}

void LoginBarcode::mousePressEvent(QMouseEvent* event) {
    // A tap on the dialog outside its controls brings the focus back to the code.
    barcodeField_->focusField();
    QWidget::mousePressEvent(event);
}

void LoginBarcode::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (focused_) return;
    focused_ = true;
    barcodeField_->focusField();
}

LoginDialog::LoginDialog(QWidget* context, const AppScope& scope, int optionNumber)
    : ModalDialog(context), optionNumber_(optionNumber), auth_(scope.newAuthCubit(this)) {
    body_ = new LoginBarcode(*auth_, optionNumber_, [this] { finish(std::nullopt); });
    panelLayout()->addWidget(body_);
    panel()->setCornerRadius(0);
    const QSize host = hostSize();
    panel()->setFixedSize(std::min(contentWidth, host.width() - 2 * kInsetX),
                          std::min(contentHeight, host.height() - 2 * kInsetY));
    subscription_ = auth_->listen([this](const AuthState& state) {
        if (!state.flags().isFailure && state.flags().next) finish(1);
    });
}

LoginDialog::~LoginDialog() {
    // The body listens to the login holder: it goes first.
    subscription_.cancel();
    delete body_;
}

LoginDialog* LoginDialog::open(QWidget* context, const AppScope& scope, int optionNumber,
                               std::function<void(bool)> done) {
    auto* dialog = new LoginDialog(context, scope, optionNumber);
    dialog->openWith([done = std::move(done)](ModalDialog::Result result) {
        if (done) done(result == 1);
    });
    return dialog;
}

}  // namespace pos
