#pragma once

#include <functional>

#include <QString>
#include <QVariant>
#include <QWidget>

class QVBoxLayout;

namespace pos {

class CustomButton;

// Stands where a screen is not built yet: a plain page that names its route
// (and the argument it was opened with), so every route can be reached. Given
// the logout, it also leads out again, so the register is never stranded.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& routeName, const QVariant& argument = {}, QWidget* parent = nullptr);

    const QString& routeName() const { return routeName_; }

    // Shows the ways out: back to the main menu and the logout.
    void offerWaysOut(std::function<void()> logout);
    CustomButton* mainMenuButton() const { return mainMenu_; }
    CustomButton* logoutButton() const { return logout_; }

    // Back to the main menu of the section after login; the store opening has
    // none of its own, so from there the menu before login, by logging out.
    void backToMainMenu();

private:
    QString routeName_;
    QVBoxLayout* layout_;
    std::function<void()> onLogout_;
    CustomButton* mainMenu_ = nullptr;
    CustomButton* logout_ = nullptr;
};

}  // namespace pos
