#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "design_system_widgets/dialogs/modal_dialog.h"
#include "platform/subscription.h"
#include "presentation/pages/app/app_scope.h"

class QStackedWidget;

namespace pos {

class AppForm;
class AppTextFormField;
class DialogButtonRow;
class NumericKeyBoard;
class ScanAreaWidget;
class TextEditingController;

// The staff-code field with its keypad. The field takes no typed keys: the
// code comes from the keypad, a scan or the test-input shortcuts. It shows the
// login's failure under it.
class BarcodeTextField : public QWidget {
    Q_OBJECT
public:
    BarcodeTextField(AuthCubit& auth, int optionNumber, TextEditingController* controller, QWidget* parent = nullptr);

    AppTextFormField* field() const { return field_; }
    NumericKeyBoard* keypad() const { return keypad_; }

    // Gives the staff-code field the keyboard focus.
    void focusField();

private:
    AuthCubit& auth_;
    int optionNumber_;
    AppTextFormField* field_;
    NumericKeyBoard* keypad_;
};

// The dialog's body: a scan area over the title, the staff-code field with its
// keypad and the "Return" and "Sign In" buttons; a spinner in their place while
// a login runs. A completed scan replaces the code and signs in.
class LoginBarcode : public QWidget {
    Q_OBJECT
public:
    LoginBarcode(AuthCubit& auth, int optionNumber, std::function<void()> onReturn, QWidget* parent = nullptr);
    ~LoginBarcode() override;

    // "Sign In", or the end of a scan: submits the code unless a login runs.
    void signIn();

    TextEditingController* controller() const { return controller_; }
    BarcodeTextField* barcodeField() const { return barcodeField_; }
    DialogButtonRow* buttons() const { return buttons_; }
    ScanAreaWidget* scanArea() const { return scanArea_; }
    // True while the form is shown (no login running).
    bool formShown() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void render(const AuthState& state);

    AuthCubit& auth_;
    TextEditingController* controller_;
    BarcodeTextField* barcodeField_;
    AppForm* form_;
    DialogButtonRow* buttons_;
    QStackedWidget* pages_;
    ScanAreaWidget* scanArea_;
    Subscription subscription_;
    bool focused_ = false;
};

// The login that every main-menu option asks for first. It has a login holder
// of its own and ends with 1 once the cashier is logged in, with none on
// "Return" or a tap outside it.
class LoginDialog : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int contentWidth = 1100;
    static constexpr int contentHeight = 900;

    LoginDialog(QWidget* context, const AppScope& scope, int optionNumber);
    ~LoginDialog() override;

    // Opens the dialog over the window of `context`; `done(true)` after a
    // login, `done(false)` otherwise.
    static LoginDialog* open(QWidget* context, const AppScope& scope, int optionNumber,
                             std::function<void(bool loggedIn)> done);

    int optionNumber() const { return optionNumber_; }
    AuthCubit& auth() { return *auth_; }
    LoginBarcode* body() const { return body_; }

private:
    int optionNumber_;
    std::unique_ptr<AuthCubit> auth_;
    LoginBarcode* body_;
    Subscription subscription_;
};

}  // namespace pos
