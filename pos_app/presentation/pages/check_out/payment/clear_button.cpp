/*
 * Clears the current sale through the CheckOutCubit, at once when the cart is empty and otherwise
 * after a confirmation. Both paths end by running the focus callback, if one was set.
 */
#include "presentation/pages/check_out/payment/clear_button.h"

#include <memory>

#include <QPointer>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "generated/s.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Holds appearance only; the press handler is added by the constructor.
CustomButtonParams looks() {
    const ThemeData& theme = AppTheme::current();
    CustomButtonParams params;
    params.label = QString::fromStdString(S::current().check_out_button_clear_text());
    params.backgroundColor = theme.appExtension.label;
    params.foregroundColor = Qt::white;
    params.textStyle = TextStyles::textStyles(theme).bodyLarge.withWeight(700).withSize(32).withColor(Qt::white);
    params.borderRadius = 8;
    return params;
}

}  // namespace

ClearButton::ClearButton(CheckOutCubit& checkOut, QWidget* parent)
    : CustomButton(looks(), parent), checkOut_(checkOut) {
    setObjectName(QStringLiteral("ClearButton"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    CustomButtonParams params = looks();
    params.onPressed = [this] { pressed(); };
    setParams(std::move(params));
}

void ClearButton::pressed() {
    if (checkOut_.state().cartItems.empty()) {
        checkOut_.clearCheckOutInfo();
        giveBackFocus();
        return;
    }
    // A sale being rung up is never dropped without asking.
    auto asked = std::make_shared<QPointer<ConfirmDialog>>();
    ConfirmDialog::Params params;
    params.message = QString::fromStdString(S::current().your_order_information_will_be_deleted());
    // The handler is moved into the dialog's parameters before the dialog exists, so it reaches
    // the dialog through a shared pointer that is filled in after construction.
    params.onConfirm = [asked] {
        if (*asked) (*asked)->finish(1);
    };
    auto* question = new ConfirmDialog(this, std::move(params));
    question->setObjectName(QStringLiteral("clearConfirmation"));
    *asked = question;
    QPointer<ClearButton> self(this);
    // Any result counts as yes, since confirming finishes with 1; closing without a result keeps
    // the sale. The focus goes back either way, unless the button was destroyed while the question
    // was open.
    question->openWith([self](ModalDialog::Result result) {
        if (!self) return;
        if (result) self->checkOut_.clearCheckOutInfo();
        self->giveBackFocus();
    });
}

void ClearButton::giveBackFocus() const {
    if (focusBack_) focusBack_();
}

}  // namespace pos
