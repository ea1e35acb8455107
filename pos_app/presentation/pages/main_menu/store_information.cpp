/*
 * Lays out a page with an app bar, a heading, two text fields and a button that pushes the
 * checkout route. The constructor builds it all, and resizeEvent then keeps the central column at
 * half the page's width.
 */
#include "presentation/pages/main_menu/store_information.h"

#include <string>

#include <QAbstractButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "design_system_widgets/app_bar/app_bar_content.h"
#include "design_system_widgets/text_fields/common_text_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "generated/s.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/app/session_scope.h"
#include "presentation/pages/main_menu/menu_screen_parts.h"
#include "utils/qt_text.h"

namespace pos {

StoreInformation::StoreInformation(const SessionScope& scope, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    const S& s = S::current();
    // Shown twice, in the app bar and as the heading above the fields.
    const QString title = text(s.mainMenu_text_storeInformation());
    AppBarContent::Params bar;
    bar.title = title;
    bar.sources = scope.appBar;

    confirmation_ = MenuScreenParts::button(text(s.mainMenu_text_confirmation()));
    connect(confirmation_, &QAbstractButton::clicked, this,
            [this] { MenuScreenParts::push(this, routes::checkoutPage); });

    // A widget of its own and not a bare layout, because resizeEvent needs something whose width
    // it can fix.
    column_ = new QWidget;
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The four stretches of this column share the spare height equally, while the gap of 128
    // between the fields stays fixed.
    column->addStretch();
    column->addWidget(MenuScreenParts::title(title));
    column->addStretch();
    column->addWidget(
        new CommonTextField(text(s.mainMenu_textFieldTitle_store()), QString(), new TextEditingController));
    column->addSpacing(128);
    column->addWidget(new CommonTextField(text(s.mainMenu_textFieldTitle_peripheral_equipment()), QString(),
                                          new TextEditingController));
    column->addStretch();
    column->addWidget(confirmation_, 0, Qt::AlignHCenter);
    column->addStretch();

    auto* body = new QHBoxLayout;
    // Equal stretches on both sides keep the column in the middle.
    body->addStretch();
    body->addWidget(column_);
    body->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TovixAppBar(new AppBarContent(bar)));
    layout->addLayout(body, 1);
}

// A page 1280 wide gets a column of 640; an odd width rounds down, so 1281 gives 640 too. Needs
// column_, which the constructor has set before a resize can arrive.
void StoreInformation::resizeEvent(QResizeEvent* event) {
    // Half the window's width.
    column_->setFixedWidth(event->size().width() / 2);
    QWidget::resizeEvent(event);
}

}  // namespace pos
