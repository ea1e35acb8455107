#pragma once

#include <QWidget>

#include "application/auth/auth_cubit.h"

namespace pos {

class AppTextFormField;
class NumericKeyBoard;
class TextEditingController;

// The staff-code field with its keypad. The field takes no typed keys: the
// code comes from the keypad, a scan or the test-input shortcuts. It shows the
// login's failure under it; the login itself is sent by the dialog's body.
class BarcodeTextField : public QWidget {
    Q_OBJECT
public:
    BarcodeTextField(AuthCubit& auth, TextEditingController* controller, QWidget* parent = nullptr);

    AppTextFormField* field() const { return field_; }
    NumericKeyBoard* keypad() const { return keypad_; }

    // Gives the staff-code field the keyboard focus.
    void focusField();

private:
    AuthCubit& auth_;
    AppTextFormField* field_;
    NumericKeyBoard* keypad_;
};

}  // namespace pos
