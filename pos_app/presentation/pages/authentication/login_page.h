#pragma once

#include <memory>

#include <QWidget>

#include "platform/subscription.h"
#include "presentation/pages/app/session_scope.h"

class QAbstractButton;

namespace pos {

// Where a login page goes once its login is made: the checkout in place of
// the page (2), the closed-store dashboard (3); for the other options only a
// log line or nothing.
void navigateToNextLoginPageOnArgument(QWidget* context, int optionNumber);

// The page-sized login of the "LoginPage" routes: the opening app bar, the
// logo and a "Sign In" button that starts nothing. It moves on by its option
// number when its own login holder leaves a failure behind.
class LoginPage : public QWidget {
    Q_OBJECT
public:
    LoginPage(const SessionScope& scope, int optionNumber, QWidget* parent = nullptr);
    ~LoginPage() override;

    int optionNumber() const { return optionNumber_; }
    AuthCubit& auth() { return *auth_; }
    QAbstractButton* signInButton() const { return signIn_; }

private:
    int optionNumber_;
    std::unique_ptr<AuthCubit> auth_;
    QAbstractButton* signIn_;
    Subscription subscription_;
    bool wasAuthorized_ = false;
};

}  // namespace pos
