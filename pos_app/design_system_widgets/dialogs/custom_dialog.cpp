/*
 * Frames the caller's content with a title band above and a return and continue row below, in a
 * body sized from the height of the window. Neither button ends the dialog here; that is left to
 * the two callbacks.
 */
#include "design_system_widgets/dialogs/custom_dialog.h"

#include <QVBoxLayout>

#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "utils/theme/theme_colors.h"

namespace pos {

CustomDialog::CustomDialog(QWidget* context, const QString& title, QWidget* content, std::function<void()> onReturn,
                           std::function<void()> onContinue)
    : ModalDialog(context), content_(content) {
    const S& s = S::current();
    buttons_ = new DialogButtonRow(QString::fromStdString(s.openingProcess_return()), std::move(onReturn),
                                   QString::fromStdString(s.continue_btn()), std::move(onContinue));

    // 1.4 times as wide as the check-out dialog size and exactly as high.
    const QSizeF reference = DynamicSize::dynamicSize(hostSize().height()).checkOutDialog;
    body_ = new QWidget;
    // A reference size of 500 by 400 gives a body of 700 by 400, whatever size the content asks
    // for.
    body_->setFixedSize(qRound(reference.width() * 1.4), qRound(reference.height()));
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 16, 0, 16);
    // The stretch hands spare height to the content and keeps the buttons at the bottom. The
    // layout also makes the content a child of `body_`; null content is simply left out.
    if (content_) bodyLayout->addWidget(content_, 1);
    bodyLayout->addWidget(buttons_);

    QVBoxLayout* layout = panelLayout();
    layout->setContentsMargins(24, 24, 24, 8);
    layout->addWidget(TitleWidgets::titleBand(title));
    layout->addWidget(body_);
}

}  // namespace pos
