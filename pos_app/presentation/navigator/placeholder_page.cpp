/*
 * Draws a centred route name, with the argument below it if there is one, and can add two buttons
 * that lead away. The menu button looks at which section holds the page: after login it unwinds
 * the stack to the main menu, elsewhere it runs the logout callback. That callback is stored by
 * offerWaysOut(), which must run before either button exists.
 */
#include "presentation/navigator/placeholder_page.h"

#include <QPalette>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/styled_label.h"
#include "generated/s.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/navigator.h"
#include "presentation/navigator/route_names.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/text_style.h"

namespace pos {

PlaceholderPage::PlaceholderPage(const QString& routeName, const QVariant& argument, QWidget* parent)
    : QWidget(parent), routeName_(routeName) {
    setObjectName(QStringLiteral("placeholder:") + routeName);
    // A plain QWidget child does not paint its own background by default; this fills it with the
    // palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(AppColors::white));
    setPalette(palette);

    layout_ = new QVBoxLayout(this);
    layout_->addStretch(1);
    TextStyle title;
    title.size = 40;
    title.weight = 700;
    auto* name = new StyledLabel(routeName, title, QColor::fromRgba(AppColors::primary), this);
    name->setAlignment(Qt::AlignCenter);
    layout_->addWidget(name);
    // A route pushed without an argument carries an invalid QVariant, so no second label appears.
    if (argument.isValid()) {
        TextStyle detail;
        detail.size = 24;
        auto* value = new StyledLabel(argument.toString(), detail, QColor::fromRgba(AppColors::label), this);
        value->setAlignment(Qt::AlignCenter);
        layout_->addWidget(value);
    }
    layout_->addStretch(1);
}

void PlaceholderPage::offerWaysOut(std::function<void()> logout) {
    // The buttons are added once; a later call is ignored and the first callback stays.
    if (mainMenu_) return;
    onLogout_ = std::move(logout);
    const S& s = S::current();

    CustomButtonParams menu;
    menu.label = QString::fromStdString(s.mainMenu_title());
    menu.iconAsset = QString::fromLatin1(AppAssets::icBack);
    menu.iconAlignment = IconAlignment::start;
    menu.onPressed = [this] { backToMainMenu(); };
    mainMenu_ = new CustomButton(std::move(menu));

    CustomButtonParams out;
    out.label = QString::fromStdString(s.logout());
    out.onPressed = [this] {
        if (onLogout_) onLogout_();
    };
    logout_ = new CustomButton(std::move(out));

    // The last item is the closing stretch, so count() - 1 inserts just before it. With stretch,
    // name, stretch the gap goes in at 2 and the row then at 3, keeping the group centred.
    layout_->insertSpacing(layout_->count() - 1, 48);
    layout_->insertWidget(layout_->count() - 1, new DialogButtonRow(mainMenu_, logout_));
}

void PlaceholderPage::backToMainMenu() {
    Navigator* navigator = Navigator::of(this);
    // The navigator's direct parent is its section widget, whose type tells whether a main menu
    // route exists here.
    const bool afterLogin = navigator && qobject_cast<MainNavigator*>(navigator->parentWidget());
    if (!afterLogin) {
        if (onLogout_) onLogout_();
        return;
    }
    // The menu that opened this page is below it; otherwise the menu takes the section's place.
    const QString menu = QString::fromLatin1(routes::mainMenuPage);
    // From [CheckInListPage, MainMenuPage, HomePage] one pop is enough. From [CheckInListPage,
    // HomePage] pop() stops at the first page, which is then replaced, leaving [MainMenuPage].
    // This page survives its own pop because its deletion is deferred.
    while (navigator->currentRouteName() != menu && navigator->pop()) {}
    if (navigator->currentRouteName() != menu) navigator->pushReplacement(menu);
}

}  // namespace pos
