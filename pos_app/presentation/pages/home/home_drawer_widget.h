#pragma once

#include <QWidget>

#include "platform/subscription.h"
#include "presentation/pages/app/session_scope.h"

class QAbstractButton;
class QLabel;

namespace pos {

// The home page's drawer. It follows the app-wide login: with a logged-in
// user it greets them ("Helu " and the name) above "LogOut"; without one it
// offers "Login", which shows the menu before login.
class HomeDrawerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int drawerWidth = 304;

    explicit HomeDrawerWidget(const SessionScope& scope, QWidget* parent = nullptr);

    // Null in the form that does not show it.
    QLabel* greeting() const { return greeting_; }
    QAbstractButton* loginButton() const { return login_; }
    QAbstractButton* logoutButton() const { return logout_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render(const AuthState& state);

    SessionScope scope_;
    QLabel* greeting_;
    QAbstractButton* login_;
    QAbstractButton* logout_;
    Subscription subscription_;
};

}  // namespace pos
