/*
 * Makes title labels and push buttons in the current theme's text styles, and opens named routes
 * on behalf of the pages that use them.
 */
#include "presentation/pages/main_menu/menu_screen_parts.h"

#include <QPushButton>

#include "design_system_widgets/styled_label.h"
#include "presentation/navigator/navigator.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

// The label has no parent yet; the layout it is added to takes it over.
QWidget* MenuScreenParts::title(const QString& value) {
    auto* label = new StyledLabel(value, TextStyles::textStyles(AppTheme::current()).headlineMedium);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(0, 24, 0, 24);
    return label;
}

QAbstractButton* MenuScreenParts::button(const QString& label) {
    auto* button = new QPushButton(label);
    // Only a lower bound: a longer label still widens the button.
    button->setMinimumSize(100, 50);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 16px; color: white; }"));
    button->setFont(TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(26).font());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void MenuScreenParts::push(QWidget* page, const char* route) {
    // A page that is in no navigator is left as it is, without an error.
    if (Navigator* navigator = Navigator::of(page)) navigator->push(QString::fromLatin1(route));
}

}  // namespace pos
