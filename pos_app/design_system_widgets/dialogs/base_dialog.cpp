/*
 * Builds a message dialog from top to bottom: title band, wrapped message, close button. It then
 * fixes the width of the panel from the text, so the message wraps only when the window is too
 * narrow for its longest line. Pressing the button ends the dialog through `finish`.
 */
#include "design_system_widgets/dialogs/base_dialog.h"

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
BaseDialog::BaseDialog(QWidget* context, const QString& message, qreal horizontalPadding, std::optional<int> result,
                       const std::optional<QString>& title)
    : ModalDialog(context) {
    const ThemeData& theme = AppTheme::current();
    const TextStyles styles = TextStyles::textStyles(theme);
    const S& s = S::current();

    auto* body = new StyledLabel(message, styles.bodyMedium);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    const int padding = qRound(horizontalPadding);
    body->setContentsMargins(padding, 32, padding, 32);

    CustomButtonParams close;
    close.label = QString::fromStdString(s.close());
    close.enabled = true;
    close.backgroundColor = ThemeColors::colors(theme).button;
    close.textStyle = FontWeights::bold(styles.bodyLarge);
    // The result is copied into the callback, since the constructor's argument is gone by the time
    // the button is pressed.
    close.onPressed = [this, result] { finish(result); };
    closeButton_ = new CustomButton(std::move(close));

    QVBoxLayout* layout = panelLayout();
    // A 70-pixel band in the primary colour with corners rounded by 32.
    layout->addWidget(new PaintedDialogTitle(title.value_or(QString::fromStdString(s.dialog_title())), 70,
                                             theme.colorScheme.primary, 32));
    layout->addWidget(body);
    layout->addWidget(closeButton_, 0, Qt::AlignHCenter);
    layout->addSpacing(32);

    // As wide as the message needs with its padding, within the window less 40 on each side.
    const qreal room = hostSize().width() - 80;
    // A message of several lines is as wide as its widest line.
    const QFontMetricsF metrics(styles.bodyMedium.font());
    qreal textWidth = 0;
    for (const QString& line : message.split(QLatin1Char('\n')))
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line) + 2);
    // A widest line of 300 gives a text width of 302, and with padding of 40 the panel is 382
    // wide. In a window of 400 the room is 320, so the panel stops there and the message wraps.
    // The inner `max` keeps the upper limit from falling below 280, as `std::clamp` requires; a
    // window of 300 still gets a panel of 280.
    const int width = qRound(std::clamp(textWidth + 2 * horizontalPadding, 280.0, std::max(280.0, room)));
    panel()->setFixedWidth(width);
}

}  // namespace pos
