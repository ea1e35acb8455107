/*
 * Stacks seven labelled figures in a column and fills them from the cubit's state. The rows are
 * built once and stay; afterwards a single function copies the state's numbers into them, first
 * for the present state and then on each change the subscription reports.
 */
#include "presentation/pages/check_out/totals/cash_view_content.h"

#include <QVBoxLayout>

#include "application/sale/cash_view_cubit.h"
#include "generated/s.h"
#include "presentation/pages/check_out/totals/cash_view_row.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"

namespace pos {
namespace {

// Counts and points have long labels: a smaller font than the money rows.
constexpr double kMoneyLabelSize = 16;
constexpr double kCountLabelSize = 14;

}  // namespace

CashViewContent::CashViewContent(CashViewCubit& cubit, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CashViewContent"));
    const S& s = S::current();
    const QColor plain = AppColors::color(AppColors::darkTeal);
    const QString yen = text(s.yen());
    // Each row is stored at the index of its Figure, so the enum's order is also the order on
    // screen, whatever the order of these assignments.
    rows_[numberOfItems] =
        new CashViewRow(text(s.check_out_cash_view_number_of_items()), plain, kCountLabelSize, QStringLiteral("点"));
    rows_[tax10] = new CashViewRow(text(s.check_out_cash_view_tax_10()), plain, kMoneyLabelSize, yen);
    rows_[tax8] = new CashViewRow(text(s.check_out_cash_view_tax_8()), plain, kMoneyLabelSize, yen);
    rows_[coupon] =
        new CashViewRow(text(s.check_out_cash_view_coupon()), AppColors::color(AppColors::red), kMoneyLabelSize, yen);
    rows_[point] = new CashViewRow(text(s.check_out_cash_view_point()), plain, kCountLabelSize, QStringLiteral("P"));
    rows_[totalBill] = new CashViewRow(text(s.total_cash()), plain, kMoneyLabelSize, yen);
    rows_[finalBill] = new CashViewRow(text(s.check_out_cash_view_total_bill()), AppColors::color(AppColors::primary),
                                       kMoneyLabelSize, yen);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Every entry must be set by now: a figure added to the enum without a row above would leave a
    // null pointer here. The equal stretch shares the height evenly.
    for (CashViewRow* row : rows_) column->addWidget(row, 1);

    const auto show = [this](const CashViewState& state) {
        rows_[numberOfItems]->setValue(state.numberOfItems);
        rows_[tax10]->setValue(state.tax10Value);
        rows_[tax8]->setValue(state.tax8Value);
        rows_[coupon]->setValue(state.couponValue);
        rows_[point]->setValue(state.totalPoint);
        rows_[totalBill]->setValue(state.totalBill);
        rows_[finalBill]->setValue(state.finalBill);
    };
    // The present state is drawn by hand, so the rows do not wait for the next change to show real
    // figures.
    show(cubit.state());
    subscription_ = cubit.listen(show);
}

}  // namespace pos
