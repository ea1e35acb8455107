/*
 * Lays out a notice as a red title, a wrapped message and one button at the lower right. The
 * dialogs derived from it supply the message and the button label and open it themselves.
 */
#include "presentation/pages/check_out/payment/payment_notice_dialog.h"

#include <algorithm>

#include <QVBoxLayout>

#include "design_system_widgets/buttons/focus_button.h"
#include "design_system_widgets/styled_label.h"
#include "generated/s.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

PaymentNoticeDialog::PaymentNoticeDialog(QWidget* context, const QString& message, const QString& buttonLabel)
    : ModalDialog(context) {
    const ThemeData& theme = AppTheme::current();
    const QColor red = AppColors::color(AppColors::red);

    title_ = new StyledLabel(QString::fromStdString(S::current().notification()), theme.dialogTitle.withColor(red));
    title_->setObjectName(QStringLiteral("noticeTitle"));
    message_ = new StyledLabel(message, TextStyles::textStyles(theme).bodyMedium);
    message_->setObjectName(QStringLiteral("noticeMessage"));
    message_->setWordWrap(true);
    // Finishing with nullopt makes the button the same as any other close without a result.
    button_ = new FocusFilledButton([this] { finish(std::nullopt); }, buttonLabel);

    QVBoxLayout* layout = panelLayout();
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    layout->addWidget(title_);
    layout->addWidget(message_);
    layout->addWidget(button_, 0, Qt::AlignRight);
    // A third of the host's width, held between 280 and 560: a host of 1280 gives 426, one of 700
    // gives 280 and one of 1920 gives 560.
    panel()->setFixedWidth(std::clamp(hostSize().width() / 3, 280, 560));
}

}  // namespace pos
