#include "presentation/pages/closed_store/revenue_charts.h"

#include <exception>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsDropShadowEffect>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include "application/store_operation/calculate_percentage.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

const QColor kOrderColor = QColor::fromRgba(0xFF4FAAAF);

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

RevenueCard::RevenueCard(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("revenueCard"));
    setStyleSheet(QStringLiteral("#revenueCard { background: white; border-radius: 10px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);
    view_ = new QChartView(new QChart);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->chart()->legend()->setAlignment(Qt::AlignBottom);
    view_->chart()->setBackgroundRoundness(10);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(view_);
}

DailyRevenueChart::DailyRevenueChart(DailyRevenueCubit& cubit, QWidget* parent)
    : RevenueCard(parent), cubit_(cubit), series_(new QPieSeries) {
    setObjectName(QStringLiteral("DailyRevenueChart"));
    chart()->addSeries(series_);
    render(cubit_.state());
    listening_ = cubit_.listen([this](const DailyRevenueState& state) { render(state); });
    // Loaded right after the page is built, on the UI thread.
    QTimer::singleShot(0, this, [this] { load(); });
}

DailyRevenueChart::~DailyRevenueChart() { listening_.cancel(); }

QChart* DailyRevenueChart::chart() const { return view_->chart(); }

void DailyRevenueChart::load() {
    try {
        cubit_.getData();
    } catch (const std::exception& e) {
        // The chart keeps what it showed.
        debugLog()->error("the day's revenue could not be read: {}", e.what());
    }
}

void DailyRevenueChart::render(const DailyRevenueState& state) {
    chart()->setTitle(text(S::current().closed_store_process_total_revenue_per_day()) + QLatin1Char(' ') +
                      QString::number(state.totalDailyRevenue));
    series_->clear();
    for (const PosInfoDto& row : state.data) {
        QPieSlice* slice = series_->append(text(row.namePosRM), static_cast<qreal>(row.dailyRevenueRM));
        slice->setLabel(text(calculatePercentage(row.dailyRevenueRM, state.totalDailyRevenue)));
        slice->setLabelVisible(true);
    }
    // The legend names the registers; the slices show their shares.
    const auto markers = chart()->legend()->markers(series_);
    for (int i = 0; i < markers.size() && i < static_cast<int>(state.data.size()); ++i) {
        markers[i]->setLabel(text(state.data[static_cast<std::size_t>(i)].namePosRM));
    }
}

WeekRevenueChart::WeekRevenueChart(WeekRevenueCubit& cubit, QWidget* parent)
    : RevenueCard(parent), cubit_(cubit), columns_(new QBarSeries), orders_(new QLineSeries) {
    setObjectName(QStringLiteral("WeekRevenueChart"));
    const S& s = S::current();
    QChart* c = chart();
    columns_->setName(text(s.closed_store_process_revenue()));
    columns_->setBarWidth(0.5);
    columns_->append(new QBarSet(text(s.closed_store_process_revenue())));
    orders_->setName(text(s.closed_store_process_order()));
    orders_->setColor(kOrderColor);
    c->addSeries(columns_);
    c->addSeries(orders_);

    auto* days = new QBarCategoryAxis;
    days->setObjectName(QStringLiteral("xAxis"));
    c->addAxis(days, Qt::AlignBottom);
    auto* revenue = new QValueAxis;
    revenue->setObjectName(QStringLiteral("yAxis"));
    c->addAxis(revenue, Qt::AlignLeft);
    auto* orderAxis = new QValueAxis;
    orderAxis->setObjectName(QStringLiteral("yAxis1"));
    orderAxis->setMin(0);
    orderAxis->setGridLineVisible(false);
    orderAxis->setLabelFormat(QStringLiteral("%.3g"));
    c->addAxis(orderAxis, Qt::AlignRight);
    columns_->attachAxis(days);
    columns_->attachAxis(revenue);
    orders_->attachAxis(days);
    orders_->attachAxis(orderAxis);

    render(cubit_.state());
    listening_ = cubit_.listen([this](const WeekRevenueState& state) { render(state); });
}

WeekRevenueChart::~WeekRevenueChart() { listening_.cancel(); }

QChart* WeekRevenueChart::chart() const { return view_->chart(); }

void WeekRevenueChart::render(const WeekRevenueState& state) {
    chart()->setTitle(text(S::current().closed_store_process_total_revenue_for_week()) + QLatin1Char(' ') +
                      QString::number(state.totalWeekRevenue));
}

}  // namespace pos
