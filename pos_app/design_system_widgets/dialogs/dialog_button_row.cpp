/*
 * Builds a centred pair of buttons from labels and callbacks, or lays out two ready ones. The
 * first constructor makes both buttons with the helpers here and delegates to the second, which
 * alone does the layout. Both buttons end up as children of the row.
 */
#include "design_system_widgets/dialogs/dialog_button_row.h"

#include <QHBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// A label with a 24-pixel icon before or after it.
CustomButtonParams withIcon(const QString& label, std::function<void()> onPressed, const char* icon,
                            IconAlignment alignment) {
    CustomButtonParams params;
    params.label = label;
    params.onPressed = std::move(onPressed);
    params.iconAsset = QString::fromLatin1(icon);
    params.iconAlignment = alignment;
    params.iconWidth = params.iconHeight = 24;
    return params;
}

// The theme's colour is read once, when the button is built. The callback is moved on into the
// params, which the button then takes.
CustomButton* returnButtonFor(const QString& label, std::function<void()> onPressed) {
    CustomButtonParams back = withIcon(label, std::move(onPressed), AppAssets::icBack, IconAlignment::start);
    back.backgroundColor = ThemeColors::colors(AppTheme::current()).button;
    back.foregroundColor = QColor(Qt::black);
    return new CustomButton(std::move(back));
}

// No colours are set here, so the confirm button keeps the defaults of CustomButtonParams.
CustomButton* confirmButtonFor(const QString& label, std::function<void()> onPressed) {
    return new CustomButton(withIcon(label, std::move(onPressed), AppAssets::icConfigStore, IconAlignment::end));
}

}  // namespace

DialogButtonRow::DialogButtonRow(const QString& returnLabel, std::function<void()> onReturn,
                                 const QString& confirmLabel, std::function<void()> onConfirm, QWidget* parent)
    : DialogButtonRow(returnButtonFor(returnLabel, std::move(onReturn)),
                      confirmButtonFor(confirmLabel, std::move(onConfirm)), kGap, parent) {}

DialogButtonRow::DialogButtonRow(CustomButton* returnButton, CustomButton* confirmButton, int gap, QWidget* parent)
    : QWidget(parent), returnButton_(returnButton), confirmButton_(confirmButton) {
    // The equal stretches at both ends share the spare width and keep the pair centred. Adding the
    // buttons to the layout makes the row their parent, so it deletes them.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addStretch();
    layout->addWidget(returnButton_);
    layout->addWidget(confirmButton_);
    layout->addStretch();
}

}  // namespace pos
