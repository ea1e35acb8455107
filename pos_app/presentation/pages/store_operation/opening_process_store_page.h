#pragma once

#include <memory>
#include <optional>

#include <QStringList>
#include <QWidget>

#include "application/store_operation/opening_process_store_cubit.h"
#include "platform/clock.h"
#include "platform/subscription.h"
#include "utils/notification/overlay_support.h"

class QComboBox;
class QLabel;

namespace pos {

class AppForm;
class AppTextFormField;
class CustomButton;
class NumericKeyBoard;
class TextEditingController;
struct StoreDayScope;
class AuthCubit;
class AuthNavigationCubit;

// The opening day's drop-down: yesterday and today, as "yyyy/MM/dd", today
// chosen; the days are those of `clock` at the moment it is made.
class ChooseDate : public QWidget {
    Q_OBJECT
public:
    explicit ChooseDate(const Clock& clock, QWidget* parent = nullptr);

    QStringList options() const;
    QString selected() const;
    QComboBox* box() const { return box_; }

private:
    QComboBox* box_;
};

// The first page of the store opening: the change float on the keypad and the
// opening day. "Check peripherals" stores both on the register's row and
// finishes the opening; "Return" logs the cashier out. A store that fails
// keeps the page with its message.
class OpeningProcessStorePage : public QWidget {
    Q_OBJECT
public:
    explicit OpeningProcessStorePage(const StoreDayScope& scope, QWidget* parent = nullptr);
    ~OpeningProcessStorePage() override;

    OpeningProcessStoreCubit& cubit() { return *cubit_; }
    AppTextFormField* amountField() const { return amountField_; }
    TextEditingController* amount() const { return amount_; }
    NumericKeyBoard* keypad() const { return keypad_; }
    ChooseDate* date() const { return date_; }
    CustomButton* returnButton() const { return return_; }
    CustomButton* checkPeripheralsButton() const { return check_; }
    // The message of an opening that was not stored; hidden while none.
    QLabel* failure() const { return failure_; }
    // Shown when the day keeps the float of its first opening.
    QLabel* keptNote() const { return keptNote_; }

private:
    void checkPeripherals();
    void render(const OpeningProcessStoreState& state);

    std::shared_ptr<AuthNavigationCubit> navigation_;
    std::shared_ptr<AuthCubit> auth_;
    std::unique_ptr<OpeningProcessStoreCubit> cubit_;
    TextEditingController* amount_;
    AppForm* form_;
    AppTextFormField* amountField_;
    NumericKeyBoard* keypad_;
    ChooseDate* date_;
    CustomButton* return_;
    CustomButton* check_;
    QLabel* failure_;
    QLabel* keptNote_;
    std::optional<OverlaySupport> loading_;
    bool finished_ = false;
    Subscription subscription_;
};

}  // namespace pos
