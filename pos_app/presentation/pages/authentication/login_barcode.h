#pragma once

#include <functional>

#include <QWidget>

#include "application/auth/auth_cubit.h"
#include "application/auth/login_purpose.h"
#include "platform/subscription.h"

class QStackedWidget;

namespace pos {

class AppForm;
class BarcodeTextField;
class DialogButtonRow;
class ScanAreaWidget;
class TextEditingController;

// The dialog's body: a scan area over the title, the staff-code field with its
// keypad and the "Return" and "Sign In" buttons; a spinner in their place while
// a login runs. A completed scan replaces the code and submits it; Enter alone
// and "Sign In" submit the code in the field.
class LoginBarcode : public QWidget {
    Q_OBJECT
public:
    LoginBarcode(AuthCubit& auth, LoginPurpose purpose, std::function<void()> onReturn, QWidget* parent = nullptr);
    ~LoginBarcode() override;

    // The one way a code is sent, by a scan and by "Sign In": a login for the
    // dialog's purpose. The login holder sends no second one while one is on
    // its way.
    void submit(const QString& code);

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
    LoginPurpose purpose_;
    TextEditingController* controller_;
    BarcodeTextField* barcodeField_;
    AppForm* form_;
    DialogButtonRow* buttons_;
    QStackedWidget* pages_;
    ScanAreaWidget* scanArea_;
    Subscription subscription_;
    bool focused_ = false;
};

}  // namespace pos
