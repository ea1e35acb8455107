#pragma once

#include <QWidget>

#include "application/home_cubit.h"
#include "platform/subscription.h"
#include "presentation/pages/app/app_scope.h"

class QAbstractButton;
class QLabel;
class QStackedWidget;

namespace pos {

// The home page's drawer. It follows the app-wide login: with a logged-in
// user it greets them ("Helu " and the name) above "LogOut"; without one it
// offers "Login", which shows the menu before login.
class HomeDrawerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int drawerWidth = 304;

    explicit HomeDrawerWidget(const AppScope& scope, QWidget* parent = nullptr);

    // Null in the form that does not show it.
    QLabel* greeting() const { return greeting_; }
    QAbstractButton* loginButton() const { return login_; }
    QAbstractButton* logoutButton() const { return logout_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render(const AuthState& state);

    AppScope scope_;
    QLabel* greeting_;
    QAbstractButton* login_;
    QAbstractButton* logout_;
    Subscription subscription_;
};

// A simple page (route "HomePage"): a standard app bar titled "Home Page"
// whose menu button opens the drawer, and an empty body.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(const AppScope& scope, QWidget* parent = nullptr);
    ~HomePage() override;

    HomeCubit& home() { return home_; }
    HomeDrawerWidget* drawer() const { return drawer_; }
    QAbstractButton* menuButton() const { return menuButton_; }
    void openDrawer();
    void closeDrawer();
    bool drawerOpen() const;
    // What the body shows: 0 loading, 1 error, 2 nothing.
    int bodyIndex() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render(const HomeState& state);
    void placeDrawer();

    HomeCubit home_;
    QStackedWidget* body_;
    QAbstractButton* menuButton_;
    QWidget* scrim_;
    HomeDrawerWidget* drawer_;
    Subscription subscription_;
};

}  // namespace pos
