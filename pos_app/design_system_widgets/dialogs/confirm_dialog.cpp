/*
 * Puts a question above a row of two buttons and sizes the panel to the question. The return
 * button ends the dialog itself, while the confirm button only runs the caller's callback, which
 * has to close the dialog if it should close.
 */
#include "design_system_widgets/dialogs/confirm_dialog.h"

#include <algorithm>

#include <QVBoxLayout>

#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

ConfirmDialog::ConfirmDialog(QWidget* context, Params params) : ModalDialog(context) {
    const S& s = S::current();
    panel()->setCornerRadius(0);
    panel()->setOutline(Qt::white);

    auto* message = new StyledLabel(params.message, TextStyles::textStyles(AppTheme::current()).bodyMedium);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setContentsMargins(32, 32, 32, 32);

    // Only `onConfirm` is moved out of `params`; the message is read again below to measure its
    // lines.
    buttons_ = new DialogButtonRow(
        params.returnLabel.value_or(QString::fromStdString(s.openingProcess_return())),
        [this] { finish(std::nullopt); }, params.confirmLabel.value_or(QString::fromStdString(s.continue_btn())),
        std::move(params.onConfirm));

    QVBoxLayout* layout = panelLayout();
    layout->setContentsMargins(24, 24, 24, 32);
    layout->addWidget(TitleWidgets::titleBand(QString::fromStdString(s.dialog_title())));
    layout->addWidget(message);
    layout->addWidget(buttons_);
    // The message's own lines stay whole where the window has room: a
    // question never ends on a line of its last syllable.
    int widest = 0;
    for (const QString& line : params.message.split(QLatin1Char('\n'))) {
        widest = std::max(widest, message->fontMetrics().horizontalAdvance(line));
    }
    const int room = hostSize().width() - 80;
    // 64 is the message's own side margins, 48 those of the panel. With a widest line of 500 in a
    // window of 1024, the room is 944 and the message asks for 566. In a window of 600 the room is
    // 520, so it asks for 472 and wraps. The outer `max` avoids a negative width in a tiny window.
    message->setMinimumWidth(std::max(0, std::min(widest + 64 + 2, room - 48)));
    panel()->setMinimumWidth(std::min(room, 720));
}

}  // namespace pos
