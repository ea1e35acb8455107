/*
 * Builds the staff-code field and its keypad side by side around one shared text controller.
 * Keypad presses are appended to the controller, the field displays it masked, and the validator
 * turns the state of the login holder into the message under the field. Nothing is submitted here:
 * the keypad's action key only moves the focus back to the field.
 */
#include "presentation/pages/authentication/barcode_text_field.h"

#include <cctype>
#include <string>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/require_widget.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "utils/qt_text.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int kKeypadSide = 430;
constexpr int kBarcodeIconSide = 24;

// The barcode picture at the end of the staff-code field.
QWidget* barcodeIcon() {
    auto* icon = new QLabel;
    icon->setPixmap(AppAssets::svgPixmap(AppAssets::icBarCode, QSize(kBarcodeIconSide, kBarcodeIconSide)));
    icon->setFixedSize(kBarcodeIconSide, kBarcodeIconSide);
    return icon;
}

// Strips whitespace from an edit: "12 34" becomes "1234" with the caret collapsed at 4, since the
// old position may lie past the shorter text. An edit without whitespace keeps its selection. The
// lambda takes unsigned char because std::isspace is undefined for negative char values.
TextInputFormatter withoutWhitespace() {
    return [](const TextEditingValue&, const TextEditingValue& edited) {
        TextEditingValue value = edited;
        std::erase_if(value.text, [](unsigned char c) { return std::isspace(c) != 0; });
        if (value.text != edited.text) {
            value.selection = TextRange{static_cast<int>(value.text.size()), static_cast<int>(value.text.size())};
        }
        return value;
    };
}

}  // namespace

BarcodeTextField::BarcodeTextField(AuthCubit& auth, TextEditingController* controller, QWidget* parent)
    : QWidget(parent), auth_(auth) {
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
    // An empty or blank code is reported first, whatever the login state; only then does a failed
    // login supply its own message. The flags are read at each validation, so the form has to be
    // validated again after a login fails for its message to appear.
    params.validator = [this](const QString& value) -> std::optional<QString> {
        const AuthState::Flags& flags = auth_.state().flags();
        debugLog()->debug("validator: {} -- {}", flags.errorValue.value_or("null"), flags.isFailure);
        if (value.trimmed().isEmpty()) return text(S::current().err_com_001());
        if (flags.isFailure) return text(flags.errorValue.value_or(""));
        return std::nullopt;
    };
    field_ = new AppTextFormField(std::move(params));
    // The staff code is the cashier's login token: it is never shown.
    if (auto* edit = qobject_cast<QLineEdit*>(field_->editor())) edit->setEchoMode(QLineEdit::Password);

    NumericKeyBoard::Params keys;
    keys.controller = controller;
    keys.isMoneyInput = false;
    // Keys are added at the end of the code, wherever the caret stands.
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

    // The widgets above are created without a parent; they become children of this widget, which
    // then owns them, once the layouts holding them are added here.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(48);
    layout->addLayout(left, 1);
    layout->addWidget(keypad_, 0, Qt::AlignVCenter);
}

// Does nothing when there is no editor or it already has the focus, so it can be called
// repeatedly.
void BarcodeTextField::focusField() {
    if (QWidget* editor = field_->editor(); editor && !editor->hasFocus()) editor->setFocus(Qt::OtherFocusReason);
}

}  // namespace pos
