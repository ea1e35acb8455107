/*
 * Builds a notice with a title, a centred message and one button that finishes the dialog without
 * a result. The panel's width is worked out once, from the message and the window at the time of
 * construction.
 */
#include "presentation/pages/check_out/page/alert_dialog_widget.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/painted_dialog_title.h"
#include "design_system_widgets/styled_label.h"
#include "generated/s.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
AlertDialogWidget::AlertDialogWidget(QWidget* context, const QString& message) : ModalDialog(context) {
    setObjectName(QStringLiteral("AlertDialogWidget"));
    const ThemeData& theme = AppTheme::current();
    const TextStyles styles = TextStyles::textStyles(theme);
    const S& s = S::current();
    panel()->setCornerRadius(0);

    message_ = new StyledLabel(message, styles.bodyMedium);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    // The 150 on the left and on the right are the 300 added to the text's width below; change
    // them together.
    message_->setContentsMargins(150, 40, 150, 40);

    CustomButtonParams close;
    close.label = QString::fromStdString(s.close());
    close.backgroundColor = ThemeColors::colors(theme).button;
    close.foregroundColor = QColor(Qt::black);
    close.textStyle = FontWeights::bold(styles.bodyLarge).withColor(Qt::black);
    close.onPressed = [this] { finish(std::nullopt); };
    closeButton_ = new CustomButton(std::move(close));

    QVBoxLayout* layout = panelLayout();
    layout->addWidget(
        new PaintedDialogTitle(QString::fromStdString(s.notification()), kTitleHeight, QColor::fromRgba(kTitleColor)));
    layout->addWidget(message_);
    layout->addWidget(closeButton_, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    // As wide as the message needs beside its insets, within the window less 40 on each side.
    const qreal room = hostSize().width() - 80;
    // Measured as a single line: a text 400 wide needs 400 + 2 + 300 = 702.
    const qreal needed = QFontMetricsF(message_->font()).horizontalAdvance(message) + 2 + 300;
    // In a window 1024 wide the limit is 944: a need of 702 is kept, 350 is raised to 480, and
    // 1800 is cut to 944, where the message wraps. The inner `max` keeps the upper bound from
    // falling below the lower one in a window narrower than 560, as `std::clamp` requires.
    panel()->setFixedWidth(qRound(std::clamp(needed, 480.0, std::max(480.0, room))));
}

QString AlertDialogWidget::message() const { return message_->text(); }

}  // namespace pos
