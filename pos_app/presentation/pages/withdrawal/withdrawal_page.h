#pragma once

#include <cstdint>
#include <memory>

#include <QWidget>

#include "application/store_operation/money_withdrawal_cubit.h"
#include "platform/subscription.h"

class QLabel;

namespace pos {

struct StoreDayScope;
class AppTextFormField;
class CustomButton;
class NumericKeyBoard;
class TextEditingController;

// Cash taken out of the till: the amount on the page's keypad, an optional
// note, and Confirmation to store it. A stored withdrawal brings up the main
// menu over the page with a notice; one that was not stored shows why and
// leaves the page as it was.
class WithdrawalPage : public QWidget {
    Q_OBJECT
public:
    // The most digits the keypad takes: 99,999,999 yen.
    static constexpr int kMaxDigits = 8;
    static constexpr int kMaxNoteLength = 225;

    explicit WithdrawalPage(const StoreDayScope& scope, QWidget* parent = nullptr);
    ~WithdrawalPage() override;

    MoneyWithdrawalCubit& cubit() const { return *cubit_; }
    TextEditingController* numberController() const { return numberController_; }
    TextEditingController* noteController() const { return noteController_; }
    AppTextFormField* amountField() const { return amountField_; }
    AppTextFormField* noteField() const { return noteField_; }
    NumericKeyBoard* keypad() const { return keypad_; }
    QLabel* staffName() const { return staffName_; }
    CustomButton* cancelButton() const { return cancel_; }
    CustomButton* confirmButton() const { return confirm_; }

private:
    QWidget* leftView();
    QWidget* buttonGroup();
    void render(const MoneyWithdrawalState& state);
    void confirm();
    void stored(const QString& shownAmount);
    void leave();

    TextEditingController* numberController_;
    TextEditingController* noteController_;
    std::unique_ptr<MoneyWithdrawalCubit> cubit_;
    Subscription listening_;
    bool wasLoading_ = false;
    uint64_t shownOutcome_ = 0;
    AppTextFormField* amountField_ = nullptr;
    AppTextFormField* noteField_ = nullptr;
    NumericKeyBoard* keypad_ = nullptr;
    QLabel* staffName_ = nullptr;
    CustomButton* cancel_ = nullptr;
    CustomButton* confirm_ = nullptr;
};

}  // namespace pos
