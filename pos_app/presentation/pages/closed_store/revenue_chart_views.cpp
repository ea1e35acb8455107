// The revenue charts' module: all the program draws with Qt Charts, built as
// a library of its own so that Qt Charts is loaded with the first chart, not
// with the register (revenue_chart_views.h).
#include "presentation/pages/closed_store/revenue_chart_views.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

namespace {

// The view takes ownership of the chart, and the view itself has no parent yet, so the caller must
// put it in a layout or delete it.
QWidget* newView() {
    auto* view = new QChartView(new QChart);
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->legend()->setAlignment(Qt::AlignBottom);
    view->chart()->setBackgroundRoundness(10);
    return view;
}

// The cast is unchecked: `view` must come from newView().
QChart* chartOf(QWidget* view) { return static_cast<QChartView*>(view)->chart(); }

void setTitle(QChart* chart, const QString& title) { chart->setTitle(title); }

// The chart owns the series once it is added; callers keep the pointer only to refill it and must
// not delete it.
QPieSeries* addPie(QChart* chart) {
    auto* pie = new QPieSeries;
    chart->addSeries(pie);
    return pie;
}

// Clearing deletes the old slices, so no slice pointer may be kept between calls. An empty list
// leaves an empty pie.
void showPie(QChart* chart, QPieSeries* pie, const std::vector<pos::PieSlice>& slices) {
    pie->clear();
    for (const pos::PieSlice& s : slices) {
        QPieSlice* slice = pie->append(s.name, s.value);
        slice->setLabel(s.label);
        slice->setLabelVisible(true);
    }
    // The legend names the slices; the slices show their labels.
    const auto markers = chart->legend()->markers(pie);
    // By default a marker repeats its slice's label. For {"A", 30, "25%"} the slice reads "25%"
    // and the legend must be set to "A" here, after the slices exist.
    for (int i = 0; i < markers.size() && i < static_cast<int>(slices.size()); ++i) {
        markers[i]->setLabel(slices[static_cast<std::size_t>(i)].name);
    }
}

// The chart owns the series and axes made here; the returned pointers are borrowed.
pos::WeekSeries addWeek(QChart* chart, const QString& revenue, const QString& orders, const QColor& orderColor) {
    auto* columns = new QBarSeries;
    columns->setName(revenue);
    columns->setBarWidth(0.5);
    columns->append(new QBarSet(revenue));
    auto* line = new QLineSeries;
    line->setName(orders);
    line->setColor(orderColor);
    chart->addSeries(columns);
    chart->addSeries(line);

    auto* days = new QBarCategoryAxis;
    days->setObjectName(QStringLiteral("xAxis"));
    chart->addAxis(days, Qt::AlignBottom);
    auto* revenueAxis = new QValueAxis;
    revenueAxis->setObjectName(QStringLiteral("yAxis"));
    chart->addAxis(revenueAxis, Qt::AlignLeft);
    auto* orderAxis = new QValueAxis;
    orderAxis->setObjectName(QStringLiteral("yAxis1"));
    orderAxis->setMin(0);
    orderAxis->setGridLineVisible(false);
    // Three significant digits at most: 0.3333 is shown as 0.333.
    orderAxis->setLabelFormat(QStringLiteral("%.3g"));
    chart->addAxis(orderAxis, Qt::AlignRight);
    // Attaching works only for a series and an axis that are both already in the chart, hence the
    // order. Both series share the days but scale on their own value axis.
    columns->attachAxis(days);
    columns->attachAxis(revenueAxis);
    line->attachAxis(days);
    line->attachAxis(orderAxis);
    return {columns, line};
}

// The entries follow the member order of RevenueChartViews; static storage keeps the table valid
// while the module is loaded.
const pos::RevenueChartViews kViews{newView, chartOf, setTitle, addPie, showPie, addWeek};

}  // namespace

// C linkage keeps the symbol name plain, because revenueChartViews() looks it up as text. Rename
// both together.
extern "C" const pos::RevenueChartViews* pos_revenue_chart_views() { return &kViews; }
