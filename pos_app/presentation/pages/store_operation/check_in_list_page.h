#pragma once

#include <memory>

#include <QWidget>

#include "application/store_operation/check_in_list_cubit.h"
#include "platform/subscription.h"

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace pos {

class CustomButton;
struct StoreDayScope;

enum class CircleState { success, fail };

// One configured peripheral: its mark in a 30 x 30 frame, then its label.
// Rows alternate white (odd index) and the pale row colour (even index).
class CustomCheckInItemWidget : public QWidget {
    Q_OBJECT
public:
    CustomCheckInItemWidget(CircleState mark, const QString& label, int index, QWidget* parent = nullptr);

    CircleState mark() const { return mark_; }
    QString label() const;

    // The peripheral's name, else its maker, else nothing.
    static QString labelOf(const PeripheralDto& peripheral);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CircleState mark_;
    int index_;
    QLabel* label_;
};

// "Cash register checklist": every peripheral configured for this register,
// ticked when attached now and crossed when not. "Re Do" checks again;
// "Continue" goes on to the main menu whatever the result.
class CheckInListPage : public QWidget {
    Q_OBJECT
public:
    explicit CheckInListPage(const StoreDayScope& scope, QWidget* parent = nullptr);
    ~CheckInListPage() override;

    CheckInListCubit& cubit() { return *cubit_; }
    CustomButton* reDoButton() const { return reDo_; }
    CustomButton* continueButton() const { return continue_; }
    // The rows shown now; empty while the spinner turns.
    QList<CustomCheckInItemWidget*> rows() const;
    bool showsSpinner() const;
    bool showsSynchronizing() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render(const CheckInListState& state);
    void goOn();

    std::unique_ptr<CheckInListCubit> cubit_;
    QStackedWidget* body_;
    QStackedWidget* box_;
    QWidget* rowsHost_;
    QVBoxLayout* rowsLayout_;
    CustomButton* reDo_;
    CustomButton* continue_;
    bool started_ = false;
    Subscription subscription_;
};

}  // namespace pos
