/*
 * Gives a finder its frame and the pieces that the dialogs derived from it share. A derived dialog
 * passes delay() to its search holder, makes its Select button here and then hands its finished
 * widgets to layOut. That last step stacks them in the panel and fixes the panel's size from the
 * host window as it is at that moment.
 */
#include "presentation/shared_feature/finder_dialog.h"

#include <algorithm>
#include <utility>

#include <QTimer>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "utils/theme/theme_colors.h"

namespace pos {

FinderDialog::FinderDialog(QWidget* context) : ModalDialog(context) {
    panel()->setCornerRadius(0);
    panel()->setOutline(Qt::white);
}

SearchTermDebounce::Delay FinderDialog::delay() {
    return [this](std::chrono::milliseconds wait, std::function<void()> then) {
        // The dialog is the timer's context object, so a wait still running when the dialog is
        // destroyed is dropped and its callback is not run.
        QTimer::singleShot(wait, this, std::move(then));
    };
}

CustomButton* FinderDialog::makeSelectButton(std::function<void()> onPressed) {
    CustomButtonParams select;
    select.label = QString::fromStdString(S::current().product_finder_select());
    select.iconAsset = QString::fromLatin1(AppAssets::icConfigStore);
    select.iconAlignment = IconAlignment::end;
    select.onPressed = std::move(onPressed);
    return new CustomButton(std::move(select));
}

void FinderDialog::layOut(const Parts& parts) {
    for (CustomButton* button : {parts.cancel, parts.select}) button->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new DialogButtonRow(parts.cancel, parts.select, 48);

    const QSizeF reference = DynamicSize::dynamicSize(hostSize().height()).checkOutDialog * 1.4;
    // Each side is capped at 40 pixels less than the host: for a host of 1024 by 768 and a
    // reference of 1100 by 700 the panel becomes 984 by 700.
    const QSize size(std::min(qRound(reference.width()), hostSize().width() - 40),
                     std::min(qRound(reference.height()), hostSize().height() - 40));
    QVBoxLayout* layout = panelLayout();
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(TitleWidgets::titleBand(QString::fromStdString(parts.title)));
    layout->addWidget(parts.searchField);
    if (parts.betweenFieldAndTable) layout->addWidget(parts.betweenFieldAndTable);
    // Only the table has a stretch factor, so it takes the height the other parts leave.
    layout->addWidget(parts.table, 1);
    layout->addWidget(buttons);
    panel()->setFixedSize(size);
}

}  // namespace pos
