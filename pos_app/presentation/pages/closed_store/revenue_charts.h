#pragma once

#include <QFrame>

#include "application/store_operation/daily_revenue_cubit.h"
#include "platform/subscription.h"

class QBarSeries;
class QChart;
class QLabel;
class QLineSeries;
class QPieSeries;

namespace pos {

struct RevenueChartViews;

// The white card with rounded corners and a light shadow that holds a chart.
// When the charts cannot be drawn (their module is missing), the card stays
// empty: the day can still be closed.
class RevenueCard : public QFrame {
    Q_OBJECT
public:
    explicit RevenueCard(QWidget* parent = nullptr);

    QChart* chart() const;  // none when the charts cannot be drawn

protected:
    const RevenueChartViews* views_ = nullptr;
    QWidget* view_ = nullptr;
};

class ProgressSpinner;

// The day's revenue per register as a pie, each slice labelled with its
// share of the day's total. Over it, while the figures are read, a spinner;
// after a failed read, its message (the pie keeps what it showed).
class DailyRevenueChart : public RevenueCard {
    Q_OBJECT
public:
    explicit DailyRevenueChart(DailyRevenueCubit& cubit, QWidget* parent = nullptr);
    ~DailyRevenueChart() override;

    QPieSeries* series() const { return series_; }
    bool showsLoading() const;
    QString failureText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render(const DailyRevenueState& state);

    DailyRevenueCubit& cubit_;
    Subscription listening_;
    QPieSeries* series_ = nullptr;
    QWidget* status_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    QLabel* failure_ = nullptr;
};

// The revenue of the last seven days as columns with the orders as a line on
// a second axis. Nothing feeds it yet: it shows its axes, title and legend.
class WeekRevenueChart : public RevenueCard {
    Q_OBJECT
public:
    explicit WeekRevenueChart(WeekRevenueCubit& cubit, QWidget* parent = nullptr);
    ~WeekRevenueChart() override;

    QBarSeries* columns() const { return columns_; }
    QLineSeries* orders() const { return orders_; }

private:
    void render(const WeekRevenueState& state);

    WeekRevenueCubit& cubit_;
    Subscription listening_;
    QBarSeries* columns_ = nullptr;
    QLineSeries* orders_ = nullptr;
};

}  // namespace pos
