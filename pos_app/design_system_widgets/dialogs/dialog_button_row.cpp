#include "design_system_widgets/dialogs/dialog_button_row.h"

#include <QHBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

DialogButtonRow::DialogButtonRow(const QString& returnLabel, std::function<void()> onReturn,
                                 const QString& confirmLabel, std::function<void()> onConfirm, QWidget* parent)
    : QWidget(parent) {
    CustomButtonParams back;
    back.label = returnLabel;
    back.onPressed = std::move(onReturn);
    back.iconAsset = AppAssets::icBack;
    back.iconAlignment = IconAlignment::start;
    back.backgroundColor = ThemeColors::colors(AppTheme::current()).button;
    back.foregroundColor = QColor(Qt::black);
    back.iconWidth = back.iconHeight = 24;
    returnButton_ = new CustomButton(std::move(back));

    CustomButtonParams confirm;
    confirm.label = confirmLabel;
    confirm.onPressed = std::move(onConfirm);
    confirm.iconAsset = AppAssets::icConfigStore;
    confirm.iconAlignment = IconAlignment::end;
    confirm.iconWidth = confirm.iconHeight = 24;
    confirmButton_ = new CustomButton(std::move(confirm));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(64);
    layout->addStretch();
    layout->addWidget(returnButton_);
    layout->addWidget(confirmButton_);
    layout->addStretch();
}

}  // namespace pos
