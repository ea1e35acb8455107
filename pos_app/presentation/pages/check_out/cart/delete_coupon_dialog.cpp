/*
 * Builds a two-button question about removing a coupon and turns the press into a dialog result.
 * Whoever opens it acts on that result; nothing is removed here. A caller need only test whether a
 * result is present, since closing gives none.
 */
#include "presentation/pages/check_out/cart/delete_coupon_dialog.h"

#include <algorithm>

#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

DeleteCouponDialog::DeleteCouponDialog(QWidget* context) : ModalDialog(context) {
    setObjectName(QStringLiteral("DeleteCouponDialog"));
    const S& s = S::current();
    panel()->setCornerRadius(0);
    panel()->setOutline(Qt::white);

    auto* message = new StyledLabel(QString::fromStdString(s.check_out_coupon_inf_pos_009()),
                                    TextStyles::textStyles(AppTheme::current()).bodyMedium);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setContentsMargins(32, 32, 32, 32);

    // Both handlers do no more than finish the dialog, so the removal belongs in the callback
    // passed to openWith().
    close_ =
        CustomButton::dialogButton(s.close(), AppColors::button, AppColors::black, [this] { finish(std::nullopt); });
    accept_ = CustomButton::dialogButton(s.accept(), AppColors::primary, AppColors::white, [this] { finish(1); });
    auto* buttons = new DialogButtonRow(close_, accept_);

    QVBoxLayout* layout = panelLayout();
    layout->setContentsMargins(24, 24, 24, 32);
    layout->addWidget(TitleWidgets::titleBand(QString::fromStdString(s.check_out_confirm_delete_dialog_title())));
    layout->addWidget(message);
    layout->addWidget(buttons);
    // The minimum width is 720, or the host's width less 80 if that is smaller: a host 1024 wide
    // gives 720, one 700 wide gives 620.
    panel()->setMinimumWidth(std::min(hostSize().width() - 80, 720));
}

}  // namespace pos
