#pragma once

#include <QColor>
#include <QString>

#include <vector>

class QBarSeries;
class QChart;
class QLineSeries;
class QPieSeries;
class QWidget;

namespace pos {

struct PieSlice {
    QString name;  // in the legend
    qreal value = 0;
    QString label;  // on the slice
};

struct WeekSeries {
    QBarSeries* columns = nullptr;
    QLineSeries* orders = nullptr;
};

// What the revenue cards draw with Qt Charts. Qt Charts, and Qt's OpenGL
// libraries behind it, are not loaded with the register: these functions live
// in a module of their own (pos_revenue_charts), opened when the first card is
// built, and they use nothing of the program but these declarations.
struct RevenueChartViews {
    // A chart view holding an empty chart, antialiased, its legend at the bottom.
    QWidget* (*newView)();
    QChart* (*chartOf)(QWidget* view);
    void (*setTitle)(QChart* chart, const QString& title);
    QPieSeries* (*addPie)(QChart* chart);
    // The pie shows `slices` in place of what it had; the legend names them.
    void (*showPie)(QChart* chart, QPieSeries* pie, const std::vector<PieSlice>& slices);
    // Revenue as columns on a left axis and orders as a line on a right one,
    // over the days; both empty.
    WeekSeries (*addWeek)(QChart* chart, const QString& revenue, const QString& orders, const QColor& orderColor);
};

// The module's functions, loaded on the first call. Throws SharedLibraryError
// when the module cannot be loaded.
const RevenueChartViews& revenueChartViews();

}  // namespace pos

// The module's one entry.
extern "C" const pos::RevenueChartViews* pos_revenue_chart_views();
