#include "presentation/pages/main_menu/role_scanner.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "design_system_widgets/app_bar/app_bar_content.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/common_text_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "generated/s.h"
#include "presentation/navigator/navigator.h"
#include "presentation/navigator/route_names.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

void pushFrom(QWidget* page, const char* route) {
    if (Navigator* navigator = Navigator::of(page)) navigator->push(QString::fromLatin1(route));
}

}  // namespace

QWidget* MenuScreenParts::title(const QString& value) {
    auto* label = new StyledLabel(value, TextStyles::textStyles(AppTheme::current()).headlineMedium);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(0, 24, 0, 24);
    return label;
}

QAbstractButton* MenuScreenParts::button(const QString& label) {
    auto* button = new QPushButton(label);
    button->setMinimumSize(100, 50);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 16px; color: white; }"));
    button->setFont(TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(26).font());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

RoleScanner::RoleScanner(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    const S& s = S::current();
    staffId_ = MenuScreenParts::button(text(s.mainMenu_text_staffId()));
    connect(staffId_, &QAbstractButton::clicked, this, [this] { pushFrom(this, routes::openingProcessStorePage); });

    auto* body = new QVBoxLayout;
    body->addStretch();
    body->addWidget(MenuScreenParts::title(text(s.mainMenu_text_scanManagerCode())), 0, Qt::AlignHCenter);
    body->addSpacing(48);
    body->addWidget(staffId_, 0, Qt::AlignHCenter);
    body->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TovixAppBar(new AppBarContent));
    layout->addLayout(body, 1);
}

StoreInformation::StoreInformation(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    const S& s = S::current();
    const QString title = text(s.mainMenu_text_storeInformation());
    AppBarContent::Params bar;
    bar.title = title;

    confirmation_ = MenuScreenParts::button(text(s.mainMenu_text_confirmation()));
    connect(confirmation_, &QAbstractButton::clicked, this, [this] { pushFrom(this, routes::checkoutPage); });

    column_ = new QWidget;
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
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
    body->addStretch();
    body->addWidget(column_);
    body->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TovixAppBar(new AppBarContent(bar)));
    layout->addLayout(body, 1);
}

void StoreInformation::resizeEvent(QResizeEvent* event) {
    // Half the window's width.
    column_->setFixedWidth(event->size().width() / 2);
    QWidget::resizeEvent(event);
}

}  // namespace pos
