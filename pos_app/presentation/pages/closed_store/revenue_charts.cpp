#include "presentation/pages/closed_store/revenue_charts.h"

#include <exception>

#include <QGraphicsDropShadowEffect>
#include <QTimer>
#include <QVBoxLayout>

#include "application/store_operation/calculate_percentage.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "platform/shared_library.h"
#include "presentation/pages/closed_store/revenue_chart_views.h"
#include "utils/qt_text.h"

namespace pos {
namespace {

const QColor kOrderColor = QColor::fromRgba(0xFF4FAAAF);

struct ChartModule {
    const RevenueChartViews* views = nullptr;
};

}  // namespace

const RevenueChartViews& revenueChartViews() {
    return *boundOnce<ChartModule>(
                POS_REVENUE_CHARTS_MODULE,
                [](const SharedLibrary& module, ChartModule& bound) {
                    const RevenueChartViews* (*entry)() = nullptr;
                    module.bind(entry, "pos_revenue_chart_views");
                    bound.views = entry();
                },
                [](const SharedLibraryError& e) { return e; })
                .views;
}

RevenueCard::RevenueCard(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("revenueCard"));
    setStyleSheet(QStringLiteral("#revenueCard { background: white; border-radius: 10px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    try {
        views_ = &revenueChartViews();
        view_ = views_->newView();
        layout->addWidget(view_);
    } catch (const SharedLibraryError& e) {
        debugLog()->error("the revenue charts cannot be drawn: {}", e.what());
    }
}

QChart* RevenueCard::chart() const { return view_ != nullptr ? views_->chartOf(view_) : nullptr; }

DailyRevenueChart::DailyRevenueChart(DailyRevenueCubit& cubit, QWidget* parent) : RevenueCard(parent), cubit_(cubit) {
    setObjectName(QStringLiteral("DailyRevenueChart"));
    if (chart() != nullptr) series_ = views_->addPie(chart());
    render(cubit_.state());
    listening_ = cubit_.listen([this](const DailyRevenueState& state) { render(state); });
    // Loaded right after the page is built, on the UI thread.
    QTimer::singleShot(0, this, [this] { load(); });
}

DailyRevenueChart::~DailyRevenueChart() { listening_.cancel(); }

void DailyRevenueChart::load() {
    try {
        cubit_.getData();
    } catch (const std::exception& e) {
        // The chart keeps what it showed.
        debugLog()->error("the day's revenue could not be read: {}", e.what());
    }
}

void DailyRevenueChart::render(const DailyRevenueState& state) {
    if (series_ == nullptr) return;
    views_->setTitle(chart(), text(S::current().closed_store_process_total_revenue_per_day()) + QLatin1Char(' ') +
                                  QString::number(state.totalDailyRevenue));
    // The legend names the registers; the slices show their shares.
    std::vector<PieSlice> slices;
    for (const PosInfoDto& row : state.data) {
        slices.push_back({text(row.namePosRM), static_cast<qreal>(row.dailyRevenueRM),
                          text(calculatePercentage(row.dailyRevenueRM, state.totalDailyRevenue))});
    }
    views_->showPie(chart(), series_, slices);
}

WeekRevenueChart::WeekRevenueChart(WeekRevenueCubit& cubit, QWidget* parent) : RevenueCard(parent), cubit_(cubit) {
    setObjectName(QStringLiteral("WeekRevenueChart"));
    const S& s = S::current();
    if (chart() != nullptr) {
        const WeekSeries series = views_->addWeek(chart(), text(s.closed_store_process_revenue()),
                                                  text(s.closed_store_process_order()), kOrderColor);
        columns_ = series.columns;
        orders_ = series.orders;
    }
    render(cubit_.state());
    listening_ = cubit_.listen([this](const WeekRevenueState& state) { render(state); });
}

WeekRevenueChart::~WeekRevenueChart() { listening_.cancel(); }

void WeekRevenueChart::render(const WeekRevenueState& state) {
    if (chart() == nullptr) return;
    views_->setTitle(chart(), text(S::current().closed_store_process_total_revenue_for_week()) + QLatin1Char(' ') +
                                  QString::number(state.totalWeekRevenue));
}

}  // namespace pos
