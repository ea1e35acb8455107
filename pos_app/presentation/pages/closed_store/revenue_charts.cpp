/*
 * Builds the cards of the closed-store dashboard that show revenue for the day and the week.
 * RevenueCard obtains the chart functions from the separately loaded module and creates the view;
 * if loading fails it logs the error, and chart() returns null from then on. The derived cards
 * test for that before they draw, so the page still opens without charts. Each card renders the
 * state its cubit already holds, then listens for later ones until its destructor cancels the
 * subscription. The day card also asks for its data itself.
 */
#include "presentation/pages/closed_store/revenue_charts.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "application/store_operation/calculate_percentage.h"
#include "design_system_widgets/progress_spinner.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "platform/shared_library.h"
#include "presentation/pages/closed_store/revenue_chart_views.h"
#include "utils/qt_text.h"

namespace pos {
namespace {

const QColor kOrderColor = QColor::fromRgba(0xFF4FAAAF);

// What is kept after binding: the module's function table, null until the entry has been called.
struct ChartModule {
    const RevenueChartViews* views = nullptr;
};

}  // namespace

// The binding step finds the entry by name, calls it and stores the table it returns. The table
// lies inside the module, so the reference is good only while the module stays loaded. The last
// callback passes the load error on unchanged, which is the type RevenueCard catches.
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
    // view_ is assigned only after the module has loaded, so a failure leaves the card with its
    // frame and an empty layout instead of ending the page.
    try {
        views_ = &revenueChartViews();
        view_ = views_->newView();
        layout->addWidget(view_);
    } catch (const SharedLibraryError& e) {
        debugLog()->error("the revenue charts cannot be drawn: {}", e.what());
    }
}

// Null means there is no chart on this card, and no function that takes a chart may then be
// called.
QChart* RevenueCard::chart() const { return view_ != nullptr ? views_->chartOf(view_) : nullptr; }

DailyRevenueChart::DailyRevenueChart(DailyRevenueCubit& cubit, QWidget* parent) : RevenueCard(parent), cubit_(cubit) {
    setObjectName(QStringLiteral("DailyRevenueChart"));
    if (chart() != nullptr) series_ = views_->addPie(chart());
    // Over the chart, whose pie is empty until the figures come.
    status_ = new QWidget(this);
    // Lets hover and clicks through to the chart beneath, which the overlay covers completely.
    status_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_ = new ProgressSpinner(nullptr, 3, 28);
    spinner_->setObjectName(QStringLiteral("dailyRevenueLoading"));
    failure_ = new QLabel;
    failure_->setObjectName(QStringLiteral("dailyRevenueFailure"));
    failure_->setAlignment(Qt::AlignCenter);
    failure_->setWordWrap(true);
    failure_->setStyleSheet(QStringLiteral("color: #DC333C;"));
    auto* centred = new QVBoxLayout(status_);
    centred->addStretch(1);
    centred->addWidget(spinner_, 0, Qt::AlignHCenter);
    centred->addWidget(failure_);
    centred->addStretch(1);
    // Must come after the spinner and the failure label are created, since render() uses both
    // without a check.
    render(cubit_.state());
    listening_ = cubit_.listen([this](const DailyRevenueState& state) { render(state); });
    // Asked for right after the page is built; the figures come back later.
    QTimer::singleShot(0, this, [this] { cubit_.getData(); });
}

// The callback captures this, so it has to be cancelled before the card's parts are gone.
DailyRevenueChart::~DailyRevenueChart() { listening_.cancel(); }

// The overlay is not in the card's layout, so it must be fitted by hand at each resize, and raised
// to stay above the chart view.
void DailyRevenueChart::resizeEvent(QResizeEvent* event) {
    RevenueCard::resizeEvent(event);
    status_->setGeometry(contentsRect());
    status_->raise();
}

// isHidden() tells whether the spinner itself was hidden. isVisible() would also be false whenever
// the page is not on screen.
bool DailyRevenueChart::showsLoading() const { return !spinner_->isHidden(); }

QString DailyRevenueChart::failureText() const { return failure_->isHidden() ? QString() : failure_->text(); }

// The spinner and the failure text are updated before the check for a series, so loading and
// errors show even when no chart could be made.
void DailyRevenueChart::render(const DailyRevenueState& state) {
    spinner_->setVisible(state.load == DailyRevenueState::Load::loading);
    const bool failed = state.load == DailyRevenueState::Load::failed;
    failure_->setText(failed ? text(state.outcome.failure) : QString());
    failure_->setVisible(failed);
    if (series_ == nullptr) return;
    views_->setTitle(chart(), text(S::current().closed_store_process_total_revenue_per_day()) + QLatin1Char(' ') +
                                  QString::number(state.totalDailyRevenue));
    // The legend names the registers; the slices show their shares.
    std::vector<PieSlice> slices;
    // The pie sizes a slice by its part of the sum of the rows, while its label is worked out
    // against totalDailyRevenue. With rows of 30 and 90 and a total of 120, the first slice spans
    // 90 of 360 degrees and its label is computed from 30 and 120; the two agree as long as the
    // total is that sum.
    for (const PosInfoDto& row : state.data) {
        slices.push_back({text(row.namePosRM), static_cast<qreal>(row.dailyRevenueRM),
                          text(calculatePercentage(row.dailyRevenueRM, state.totalDailyRevenue))});
    }
    views_->showPie(chart(), series_, slices);
}

WeekRevenueChart::WeekRevenueChart(WeekRevenueCubit& cubit, QWidget* parent) : RevenueCard(parent), cubit_(cubit) {
    setObjectName(QStringLiteral("WeekRevenueChart"));
    const S& s = S::current();
    // Without a chart, columns_ and orders_ are not assigned here.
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

// Refreshes the title with the week's total; it returns early on a card without a chart, as views_
// cannot be used there.
void WeekRevenueChart::render(const WeekRevenueState& state) {
    if (chart() == nullptr) return;
    views_->setTitle(chart(), text(S::current().closed_store_process_total_revenue_for_week()) + QLatin1Char(' ') +
                                  QString::number(state.totalWeekRevenue));
}

}  // namespace pos
