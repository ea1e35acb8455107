#pragma once

#include <memory>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "application/auth/login_purpose.h"
#include "application/home/home_cubit.h"
#include "platform/subscription.h"
#include "presentation/navigator/shell_screens.h"
#include "presentation/pages/app/session_scope.h"

class QAbstractButton;
class QStackedWidget;

namespace pos {

class OpeningProcessAppBar;
class OptionButton;

// The main menu: seven option tiles, each of which first asks for a staff
// login, and "Reset" and "Logout". Before login only the store opening
// reacts; after it, every option but the opening. "Reset" asks for a login
// with the settings role too, whoever is logged in.
class MainMenuScreen : public QWidget {
    Q_OBJECT
public:
    enum class Grid { unAuthorized, authorized };

    MainMenuScreen(const SessionScope& scope, Grid grid, ShellScreens::Withdrawal withdrawal,
                   QWidget* parent = nullptr);
    ~MainMenuScreen() override;

    Grid grid() const { return grid_; }
    HomeCubit& home() { return home_; }
    // The tiles, by number.
    const std::vector<OptionButton*>& tiles() const { return tiles_; }
    OptionButton* tile(int number) const;
    QAbstractButton* resetButton() const { return reset_; }
    QAbstractButton* logoutButton() const { return logout_; }
    OpeningProcessAppBar* appBar() const { return appBar_; }
    // What the body shows: 0 loading, 1 error, 2 the menu.
    int bodyIndex() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the login dialog for `purpose` and, after a login, runs `then`.
    void loginThen(LoginPurpose purpose, std::function<void()> then, std::function<void()> otherwise = {});
    // Before login only the store opening, after it every option but that one.
    bool offers(LoginPurpose purpose) const;
    void optionPressed(LoginPurpose purpose);
    void showProductOptionDialog();
    void push(const char* route, std::function<void()> afterClosed = {});
    QWidget* buildMenu();
    void render(const HomeState& state);

    SessionScope scope_;
    Grid grid_;
    ShellScreens::Withdrawal withdrawal_;
    HomeCubit home_;
    OpeningProcessAppBar* appBar_ = nullptr;
    QStackedWidget* body_ = nullptr;
    std::vector<OptionButton*> tiles_;
    QAbstractButton* reset_ = nullptr;
    QAbstractButton* logout_ = nullptr;
    Subscription subscription_;
    QWidget* menu_ = nullptr;
    bool painted_ = false;
    // The body follows the state once the page is polished.
    bool polished_ = false;
};

// The menu after login (route "MainMenuPage").
class MainMenuPage : public MainMenuScreen {
    Q_OBJECT
public:
    MainMenuPage(const SessionScope& scope, ShellScreens::Withdrawal withdrawal, QWidget* parent = nullptr)
        : MainMenuScreen(scope, Grid::authorized, std::move(withdrawal), parent) {}
};

// The menu before login (route "MainMenuUnAuth").
class MainMenuUnAuthPage : public MainMenuScreen {
    Q_OBJECT
public:
    MainMenuUnAuthPage(const SessionScope& scope, ShellScreens::Withdrawal withdrawal, QWidget* parent = nullptr)
        : MainMenuScreen(scope, Grid::unAuthorized, std::move(withdrawal), parent) {}
};

}  // namespace pos
