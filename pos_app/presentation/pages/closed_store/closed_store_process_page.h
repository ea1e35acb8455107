#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "application/store_operation/daily_revenue_cubit.h"
#include "design_system_widgets/dialogs/modal_dialog.h"

class QTabWidget;

namespace pos {

struct StoreDayScope;
class CustomButton;
class DailyRevenueChart;
class WeekRevenueChart;
class ClosedStoreProcessTable;

// A dialog of the dashboard: its header with the title and a close icon, the
// content with a margin of 50 left, top and right, and the action row. A tap
// outside it closes it too.
class ClosedStoreProcessDialog : public ModalDialog {
    Q_OBJECT
public:
    ClosedStoreProcessDialog(QWidget* context, const QString& title, QWidget* content, QWidget* actions);
};

// "Back" and "Print", 160 by 58 and 40 apart; each closes the dialog, and
// "Print" prints nothing.
QWidget* twoButtonActions();
// "Back" alone.
QWidget* singleButtonAction();

// The label "Revenue" on a filled box beside the value in a bordered one.
class RevenueWidget : public QWidget {
    Q_OBJECT
public:
    explicit RevenueWidget(const QString& value, QWidget* parent = nullptr);
};

// Tomorrow's events and all promotions, one tab each; both list the same rows.
class EventList : public QWidget {
    Q_OBJECT
public:
    explicit EventList(const StoreDayScope& scope, QWidget* parent = nullptr);
    QTabWidget* tabs() const { return tabs_; }

private:
    QTabWidget* tabs_;
};

// The unpaid bills under the fixed revenue box.
class UnpaidBillList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownRevenue = 1009900;
    explicit UnpaidBillList(const StoreDayScope& scope, QWidget* parent = nullptr);
};

// The closed-store dashboard on demonstration data: the option row, the week
// and day revenue charts, the register table and Exit.
class ClosedStoreProcessPage : public QWidget {
    Q_OBJECT
public:
    explicit ClosedStoreProcessPage(const StoreDayScope& scope, QWidget* parent = nullptr);
    ~ClosedStoreProcessPage() override;

    // The option row, left to right: Overview, Unpaid, Changed Price Members
    // List, Contract Price Members List, Tomorrow Event.
    const QList<CustomButton*>& options() const { return options_; }
    CustomButton* exitButton() const { return exit_; }
    DailyRevenueChart* dailyChart() const { return daily_; }
    WeekRevenueChart* weekChart() const { return week_; }
    ClosedStoreProcessTable* registerTable() const { return table_; }
    DailyRevenueCubit& dailyCubit() const { return *dailyCubit_; }

private:
    void openDialog(const QString& title, QWidget* content, QWidget* actions);

    std::shared_ptr<const StoreDayScope> scope_;
    std::unique_ptr<DailyRevenueCubit> dailyCubit_;
    std::unique_ptr<WeekRevenueCubit> weekCubit_;
    QList<CustomButton*> options_;
    CustomButton* exit_ = nullptr;
    DailyRevenueChart* daily_ = nullptr;
    WeekRevenueChart* week_ = nullptr;
    ClosedStoreProcessTable* table_ = nullptr;
};

}  // namespace pos
