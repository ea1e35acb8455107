/*
 * Builds the keypad dialog for a cart row's quantity and passes the answer to the caller. The
 * read-only field and the keypad share one text controller; its changes go to the cubit, and the
 * cubit's state comes back through render(), which refreshes the field's error and the confirm
 * button. Confirming stores the pair in chosen_ and only then finishes, because the dialog result
 * is just a number and the callback set in open() reads the pair from the dialog.
 */
#include "presentation/pages/check_out/cart/change_quantity_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/check_out/cart/product_dialog_rows.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

namespace rows = product_dialog_rows;

ChangeQuantityDialog::ChangeQuantityDialog(QWidget* context, std::shared_ptr<const ProductDto> product, int64_t)
    : ModalDialog(context), cubit_(std::move(product)), quantity_(new TextEditingController(QString(), this)) {
    setObjectName(QStringLiteral("ChangeQuantityDialog"));
    const S& s = S::current();
    const QSizeF reference = DynamicSize::dynamicSize(hostSize().height()).checkOutDialog;
    // The panel is 1.4 times the reference width but leaves at least 48 pixels of the host free: a
    // reference of 700 gives 980, which a host 1000 wide cuts to 952. The height is limited in the
    // same way, without the factor.
    const int width = std::min(qRound(reference.width() * 1.4), hostSize().width() - 48);
    const int height = std::min(qRound(reference.height()), hostSize().height() - 48);
    const TextStyle bold = TextStyles::textStyles(AppTheme::current()).bodyMedium.withWeight(700).withSize(24);

    auto* name = new StyledLabel(QString::fromStdString(cubit_.productName()), bold);
    name->setObjectName(QStringLiteral("productName"));
    name->setWordWrap(true);
    AppTextFormFieldParams params;
    params.controller = quantity_;
    params.maxLines = 1;
    params.textAlign = Qt::AlignRight;
    params.textStyle = bold.withSize(28);
    params.readOnly = true;
    params.autoValidate = true;
    // The validator ignores the text it is given and reports the cubit's current error, so the
    // rule for a good quantity stays in the cubit. It must therefore run again after a state
    // change, which render() sees to.
    params.validator = [this](const QString&) -> std::optional<QString> {
        if (cubit_.state().error.empty()) return std::nullopt;
        return QString::fromStdString(cubit_.state().error);
    };
    field_ = new AppTextFormField(std::move(params));
    field_->setObjectName(QStringLiteral("quantityField"));
    rows::keypadOnly(field_);

    const int labelWidth = width / 7;
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 32, 0, 0);
    leftLayout->setSpacing(24);
    leftLayout->addWidget(rows::row(s.change_cart_quantity_dialog_product_name_title(), name, labelWidth));
    leftLayout->addWidget(rows::row(s.change_cart_quantity_dialog_product_quantity_title(), field_, labelWidth, "点"));
    leftLayout->addStretch(1);

    NumericKeyBoard::Params keys;
    keys.controller = quantity_;
    keys.isMoneyInput = true;
    keys.maxLength = ChangeQuantityCubit::kMaxDigits;
    keypad_ = new NumericKeyBoard(std::move(keys));
    // 430 square where the window is high enough; smaller on a low one.
    const int side = std::clamp(height - 230, 240, 430);
    // With a panel 600 high the side is 600 - 230 = 370; a height of 700 would give 470 and is
    // held at 430, and one of 400 would give 170 and is raised to 240.
    keypad_->setFixedSize(side, side);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(24);
    body->addWidget(left, 1);
    body->addWidget(keypad_, 0, Qt::AlignTop);

    buttons_ = new DialogButtonRow(
        QString::fromStdString(s.memberFinderDialog_button_cancel()), [this] { finish(std::nullopt); },
        QString::fromStdString(s.button_title_confirmation()),
        [this] {
            // The choice is kept before finish(), since the callback in open() looks for it there.
            // If the cubit has nothing to offer, the dialog stays open.
            chosen_ = cubit_.chosen();
            if (chosen_) finish(1);
        });

    QVBoxLayout* layout = panelLayout();
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(
        TitleWidgets::titleBand(QString::fromStdString(s.change_cart_quantity_dialog_product_quantity_title())));
    layout->addLayout(body, 1);
    layout->addWidget(buttons_);
    panel()->setFixedSize(width, height);

    connect(quantity_, &TextEditingController::textChanged, this,
            [this](const QString& text) { cubit_.onChanged(text.toStdString()); });
    // The listener covers later changes; the direct call after it sets the button from the cubit's
    // initial state, before anything is typed.
    listening_ = cubit_.listen([this](const ChangeQuantityState& state) { render(state); });
    render(cubit_.state());
}

// The listener calls render() on this dialog, so it is cancelled before the members it uses are
// destroyed.
ChangeQuantityDialog::~ChangeQuantityDialog() { listening_.cancel(); }

ChangeQuantityDialog* ChangeQuantityDialog::open(QWidget* context, std::shared_ptr<const ProductDto> product,
                                                 int64_t quantity, Done done) {
    auto* dialog = new ChangeQuantityDialog(context, std::move(product), quantity);
    // The callback reads chosen_ through the plain dialog pointer, so the dialog must still exist
    // when it runs. Without a result the answer is empty, whatever chosen_ holds.
    dialog->openWith([dialog, done = std::move(done)](Result result) {
        const auto chosen = result ? dialog->chosen_ : std::nullopt;
        debugLog()->info("quantity dialog: closed with {}",
                         chosen ? "product " + std::to_string(chosen->first) + " at " + std::to_string(chosen->second)
                                : std::string("no change"));
        if (done) done(chosen);
    });
    return dialog;
}

// Validating again makes the field ask the cubit for its error. The button's parameters are
// copied, changed in `enabled` alone and set back, which keeps its label and its press handler.
void ChangeQuantityDialog::render(const ChangeQuantityState& state) {
    field_->validate();
    CustomButtonParams confirm = buttons_->confirmButton()->params();
    confirm.enabled = state.canConfirm();
    buttons_->confirmButton()->setParams(std::move(confirm));
}

}  // namespace pos
