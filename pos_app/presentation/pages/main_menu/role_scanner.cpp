/*
 * Lays out a page with an app bar on top and, centred below it, a prompt and one button that
 * pushes the store opening route. Everything is built in the constructor, and only the button is
 * kept, for its accessor.
 */
#include "presentation/pages/main_menu/role_scanner.h"

#include <string>
#include <utility>

#include <QAbstractButton>
#include <QVBoxLayout>

#include "design_system_widgets/app_bar/app_bar_content.h"
#include "generated/s.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/app/session_scope.h"
#include "presentation/pages/main_menu/menu_screen_parts.h"
#include "utils/qt_text.h"

namespace pos {

RoleScanner::RoleScanner(const SessionScope& scope, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    const S& s = S::current();
    staffId_ = MenuScreenParts::button(text(s.mainMenu_text_staffId()));
    connect(staffId_, &QAbstractButton::clicked, this,
            [this] { MenuScreenParts::push(this, routes::openingProcessStorePage); });

    auto* body = new QVBoxLayout;
    // This stretch and the one at the end share the spare height, which centres the group.
    body->addStretch();
    body->addWidget(MenuScreenParts::title(text(s.mainMenu_text_scanManagerCode())), 0, Qt::AlignHCenter);
    body->addSpacing(48);
    body->addWidget(staffId_, 0, Qt::AlignHCenter);
    body->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AppBarContent::Params bar;
    bar.sources = scope.appBar;
    layout->addWidget(new TovixAppBar(new AppBarContent(bar)));
    // The stretch of 1 gives the body all the height that the bar does not take.
    layout->addLayout(body, 1);
}

}  // namespace pos
