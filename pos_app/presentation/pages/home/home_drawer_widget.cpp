/*
 * Builds a greeting and two buttons once and afterwards only changes the greeting's text and which
 * of them are visible. The buttons do not touch the widgets themselves: they call navigation or
 * auth, and a change of login comes back through the auth listener to render.
 */
#include "presentation/pages/home/home_drawer_widget.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "design_system_widgets/styled_label.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

QPushButton* drawerButton(const QString& label) {
    auto* button = new QPushButton(label);
    button->setFont(TextStyles::textStyles(AppTheme::current()).titleMedium.font());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

HomeDrawerWidget::HomeDrawerWidget(const SessionScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setFixedWidth(drawerWidth);
    greeting_ = new StyledLabel(QString(), TextStyles::textStyles(AppTheme::current()).titleLarge);
    auto* login = drawerButton(QStringLiteral("Login"));
    auto* logout = drawerButton(QStringLiteral("LogOut"));
    connect(login, &QPushButton::clicked, this,
            [navigation = scope_.navigation] { navigation->show(AuthNavigationState::unAuthorized); });
    connect(logout, &QPushButton::clicked, this, [auth = scope_.auth] { auth->logout(); });
    login_ = login;
    logout_ = logout;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setSpacing(16);
    layout->addWidget(greeting_);
    layout->addWidget(login_);
    layout->addWidget(logout_);
    layout->addStretch();

    // The current state is also drawn by hand, so that the right form shows before any change of
    // login.
    subscription_ = scope_.auth->listen([this](const AuthState& state) { render(state); });
    render(scope_.auth->state());
}

void HomeDrawerWidget::render(const AuthState& state) {
    const bool loggedIn = state.isAuthorized();
    const auto user = state.user();
    // Without a user, or with one that has no nameRM, only "Helu " remains. Visibility goes by
    // isAuthorized, not by the name.
    greeting_->setText(QStringLiteral("Helu ") + QString::fromStdString(user ? user->nameRM.value_or("") : ""));
    greeting_->setVisible(loggedIn);
    logout_->setVisible(loggedIn);
    login_->setVisible(!loggedIn);
}

// The drawer lies over the home page, which would show through without this fill.
void HomeDrawerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

}  // namespace pos
