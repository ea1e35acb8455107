#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "application/auth/auth_cubit.h"
#include "application/store_operation/closing_process_cubit.h"
#include "platform/clock.h"
#include "platform/subscription.h"

class QLabel;

namespace pos {

class CustomButton;
class GeneralInformationTable;
class InputOuputMoneyTable;
class MoneyTable;
class NumericKeyBoard;
class PaymentMethodTable;
class RevenueTable;
class TextEditingController;
struct StoreDayScope;

// The closing of the register's day: the summary of the sales since the
// opening on the left, the cash count by denomination and its keypad on the
// right, and "Confirmation", which stores the count as the day's ending cash
// and logs the cashier out.
class ClosingProcessPage : public QWidget {
    Q_OBJECT
public:
    explicit ClosingProcessPage(const StoreDayScope& scope, QWidget* parent = nullptr);
    ~ClosingProcessPage() override;

    ClosingProcessCubit& cubit() { return *cubit_; }
    MoneyTable* moneyTable() const { return moneyTable_; }
    NumericKeyBoard* keypad() const { return keypad_; }
    CustomButton* confirmation() const { return confirmation_; }
    RevenueTable* revenueTable() const { return revenue_; }
    PaymentMethodTable* paymentMethodTable() const { return payments_; }
    InputOuputMoneyTable* depositWithdrawalTable() const { return deposits_; }
    GeneralInformationTable* generalInformation() const { return general_; }
    // The half-transparent layer over the body while the report is read or
    // the closing stored.
    QWidget* loadingLayer() const { return loading_; }
    QString clockText() const;
    QString userText() const;

    // What "Confirmation" does.
    void confirm();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rows as high as the body's `height` lets them be, so that the count,
    // the reconciliation and the keypad stand in the window unscrolled.
    void fit(int height);
    void render(const ClosingProcessState& state);
    void submit();
    // A closing ended: stored, the day is closed and the cashier logs out.
    void closingEnded(const ClosingProcessState& state);
    void notify(const std::string& message);
    void tick();

    std::shared_ptr<AuthCubit> auth_;
    std::shared_ptr<const Clock> clock_;
    std::unique_ptr<ClosingProcessCubit> cubit_;
    std::unique_ptr<TextEditingController> keypadText_;
    QLabel* clockLabel_;
    QLabel* user_;
    QWidget* body_;
    QWidget* content_;
    QWidget* viewport_;
    int fittedHeight_ = -1;
    RevenueTable* revenue_;
    PaymentMethodTable* payments_;
    InputOuputMoneyTable* deposits_;
    GeneralInformationTable* general_;
    MoneyTable* moneyTable_;
    NumericKeyBoard* keypad_;
    CustomButton* confirmation_;
    QWidget* loading_;
    QTimer ticker_;
    uint64_t shownOutcome_ = 0;
    bool submitting_ = false;
    Subscription subscription_;
};

}  // namespace pos
