#pragma once

#include <functional>
#include <memory>

#include "application/auth/login_purpose.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "platform/subscription.h"
#include "presentation/pages/app/session_scope.h"
#include "presentation/pages/authentication/login_barcode.h"

namespace pos {

// The login that every main-menu option asks for first. It has a login holder
// of its own and ends with 1 once the cashier is logged in, with none on
// "Return" or a tap outside it.
class LoginDialog : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int contentWidth = 1100;
    static constexpr int contentHeight = 900;

    LoginDialog(QWidget* context, const SessionScope& scope, LoginPurpose purpose);
    ~LoginDialog() override;

    // Opens the dialog over the window of `context`; `done(true)` after a
    // login, `done(false)` otherwise.
    static LoginDialog* open(QWidget* context, const SessionScope& scope, LoginPurpose purpose,
                             std::function<void(bool loggedIn)> done);

    LoginPurpose purpose() const { return purpose_; }
    AuthCubit& auth() { return *auth_; }
    LoginBarcode* body() const { return body_; }

private:
    LoginPurpose purpose_;
    std::unique_ptr<AuthCubit> auth_;
    LoginBarcode* body_;
    Subscription subscription_;
};

}  // namespace pos
