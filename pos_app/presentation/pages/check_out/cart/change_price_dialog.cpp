/*
 * Lets the cashier key in a new price for one cart row and hands the outcome to the caller's
 * callback. Each key press changes the text of newPrice_, which goes to the cubit; the state the
 * cubit sends back reaches render, which fills in the price with tax and shows or clears the
 * error. Confirming asks the cubit for the result and closes the dialog only if there is one.
 */
#include "presentation/pages/check_out/cart/change_price_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/check_out/cart/product_dialog_rows.h"
#include "utils/qt_text.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

namespace rows = product_dialog_rows;

namespace {

TextStyle valueStyle() { return TextStyles::textStyles(AppTheme::current()).bodyMedium.withWeight(700).withSize(24); }

StyledLabel* amount(const std::string& value) {
    auto* label = new StyledLabel(text(value), valueStyle());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

// The two callbacks use members that are not built yet when the base receives them, so they must
// not run before construction is over. result_ is set before finish because the callback in open
// reads it from there; the 1 only tells a confirmed close from a cancelled one. When confirm gives
// nothing, the dialog stays open.
ChangePriceDialog::ChangePriceDialog(QWidget* context, const CartItem& row)
    : CustomDialog(
          context, text(S::current().change_price_dialog_title()), nullptr, [this] { finish(std::nullopt); },
          [this] {
              result_ = cubit_->confirm();
              if (result_) finish(1);
          }),
      cubit_(std::make_unique<ChangePriceCubit>(row)),
      newPrice_(new TextEditingController(QString(), this)),
      newPriceIncludeTax_(new TextEditingController(QString(), this)) {
    setObjectName(QStringLiteral("ChangePriceDialog"));
    setBarrierDismissible(false);

    NumericKeyBoard::Params keys;
    keys.controller = newPrice_;
    keys.isMoneyInput = true;
    keys.maxLength = ChangePriceCubit::kMaxDigits;
    keypad_ = new NumericKeyBoard(std::move(keys));
    keypad_->setFixedSize(430, 430);

    auto* content = new QWidget;
    auto* halves = new QHBoxLayout(content);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(15);
    // The form gets what the keypad (430) and the spacing (15) leave: a body 1000 wide gives 555.
    // These numbers must change together with setFixedSize and setSpacing above.
    halves->addWidget(form(body()->width() - 430 - 15), 1);
    halves->addWidget(keypad_, 0, Qt::AlignTop);
    // Goes above what the body already holds. The cast is unchecked, so the body's layout has to
    // be a QVBoxLayout.
    static_cast<QVBoxLayout*>(body()->layout())->insertWidget(0, content, 1);

    connect(newPrice_, &TextEditingController::textChanged, this,
            [this](const QString& typed) { cubit_->onNewPrice(typed.toStdString()); });
    // Only after form, since render uses the field that form creates. The direct call to render
    // below shows the state the cubit already holds.
    listening_ = cubit_->listen([this](const ChangePriceState& state) { render(state); });
    render(cubit_->state());
}

// The listener captures this, so it is cancelled before the members it uses are destroyed.
ChangePriceDialog::~ChangePriceDialog() { listening_.cancel(); }

// `done` gets the confirmed change, or nullopt when the dialog closes without a result; it may be
// empty.
ChangePriceDialog* ChangePriceDialog::open(QWidget* context, const CartItem& row, Done done) {
    auto* dialog = new ChangePriceDialog(context, row);
    dialog->openWith([dialog, done = std::move(done)](Result result) {
        const auto changed = result ? dialog->result_ : std::nullopt;
        debugLog()->info("changePrice - value: {}", changed ? (*changed)->toString() : "null");
        if (done) done(changed);
    });
    return dialog;
}

QWidget* ChangePriceDialog::form(int width) {
    const S& s = S::current();
    // A third of the form's width for the labels: 185 of 555.
    const int labelWidth = width / 3;
    auto* name = new StyledLabel(text(cubit_->productName()), valueStyle());
    name->setObjectName(QStringLiteral("productName"));
    name->setWordWrap(true);

    AppTextFormFieldParams typed;
    typed.controller = newPrice_;
    typed.maxLines = 1;
    typed.textAlign = Qt::AlignRight;
    typed.textStyle = valueStyle();
    // Read-only, because the digits come from the keypad through the controller both share.
    typed.readOnly = true;
    // Ignores the text passed in and reports the cubit's error, so the price rules stay in the
    // cubit.
    typed.validator = [this](const QString&) -> std::optional<QString> {
        if (cubit_->state().error.empty()) return std::nullopt;
        return text(cubit_->state().error);
    };
    newPriceField_ = new AppTextFormField(std::move(typed));
    newPriceField_->setObjectName(QStringLiteral("newPriceField"));
    rows::keypadOnly(newPriceField_);

    AppTextFormFieldParams withTax;
    withTax.controller = newPriceIncludeTax_;
    withTax.maxLines = 1;
    withTax.textAlign = Qt::AlignRight;
    withTax.textStyle = valueStyle();
    withTax.readOnly = true;
    withTax.enabled = false;
    includeTaxField_ = new AppTextFormField(std::move(withTax));
    includeTaxField_->setObjectName(QStringLiteral("newPriceIncludeTaxField"));

    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(rows::row(s.change_cart_quantity_dialog_product_name_title(), name, labelWidth));
    layout->addWidget(rows::row(s.change_price_dialog_price_no_tax_title(),
                                amount(FormatMoney::formatMoney(static_cast<double>(cubit_->price()))), labelWidth,
                                s.yen()));
    layout->addWidget(rows::row(s.change_price_dialog_price_include_tax_title(),
                                amount(FormatMoney::formatMoney(cubit_->priceIncludeTax())), labelWidth, s.yen()));
    layout->addWidget(
        rows::row(s.change_price_dialog_price_after_changed_title(), newPriceField_, labelWidth, s.yen()));
    layout->addWidget(
        rows::row(s.change_price_dialog_price_after_changed_title_has_tax(), includeTaxField_, labelWidth, s.yen()));
    layout->addStretch(1);
    return panel;
}

void ChangePriceDialog::render(const ChangePriceState& state) {
    newPriceIncludeTax_->setText(text(state.newPriceIncludeTax));
    // Runs the validator again, so the field's error follows the new state.
    newPriceField_->validate();
}

}  // namespace pos
