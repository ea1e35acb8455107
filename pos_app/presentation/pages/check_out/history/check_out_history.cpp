/*
 * Lists a member's past orders under a fixed header and loads more as the list is scrolled to its
 * end. The first load, the scroll bar and the retry button all make the same request to the cubit,
 * and the answer comes back as a state to render(), which appends the new rows and decides which
 * of the spinners, the empty text, the list and the failure line are visible. Tapping a row opens
 * its detail dialog, one at a time, which is ended together with this widget. Without a member
 * nothing is built.
 */
#include "presentation/pages/check_out/history/check_out_history.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/widget_support.h"
#include "generated/s.h"
#include "presentation/pages/check_out/history/check_out_history_item.h"
#include "presentation/pages/check_out/history/history_detail_dialog.h"
#include "presentation/shared_feature/look_ups/look_up_scope.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

QFrame* rowDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("color: #C4C4C4;"));
    return line;
}

}  // namespace

CheckOutHistory::CheckOutHistory(std::shared_ptr<const CustomerDto> member, const LookUpScope& scope, QWidget* parent)
    : QWidget(parent), scope_(std::make_shared<const LookUpScope>(scope)), member_(std::move(member)) {
    setObjectName(QStringLiteral("CheckOutHistory"));
    // Leaves the widget blank, without header or cubit, so code that can run in this state, such
    // as resizeEvent(), has to check for them.
    if (!member_) return;
    cubit_ = std::make_unique<CheckOutHistoryCubit>(scope.checkOutHistory, member_, scope.callsFor(this));

    const TextStyle body = TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(14);
    header_ = header();

    auto* rowsBox = new QWidget;
    rowsBox->setObjectName(QStringLiteral("historyRows"));
    rowsLayout_ = new QVBoxLayout(rowsBox);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    // The stretch stays the last item and pushes a short list to the top; render() counts on it
    // when it places new rows.
    rowsLayout_->addStretch(1);
    list_ = scrollingContent(rowsBox);
    list_->setObjectName(QStringLiteral("_CheckOutHistoryView"));
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &CheckOutHistory::scrolled);

    spinner_ = new ProgressSpinner(nullptr, 4, 50);
    empty_ = new StyledLabel(text(S::current().inf_com_007()), body);
    empty_->setAlignment(Qt::AlignCenter);
    moreSpinner_ = new ProgressSpinner(nullptr, 3, 25);

    failure_ = new QWidget;
    failure_->setObjectName(QStringLiteral("historyFailure"));
    auto* failureRow = new QHBoxLayout(failure_);
    failureRow->setContentsMargins(8, 4, 8, 4);
    failureText_ = new StyledLabel(QString(), body.withColor(AppColors::color(AppColors::red)));
    failureText_->setWordWrap(true);
    CustomButtonParams retry;
    retry.label = text(S::current().retry());
    retry.backgroundColor = AppColors::color(AppColors::primary);
    retry.foregroundColor = Qt::white;
    retry.borderRadius = 8;
    // Retry repeats the request used for scrolling, so it serves a failed first load as well as a
    // failed later page.
    retry.onPressed = [this] {
        if (cubit_) cubit_->getHistoryData();
    };
    retry_ = new CustomButton(std::move(retry));
    retry_->setFocusPolicy(Qt::NoFocus);
    failureRow->addWidget(failureText_, 1);
    failureRow->addWidget(retry_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(spinner_, 1, Qt::AlignCenter);
    layout->addWidget(empty_, 1);
    layout->addWidget(list_, 1);
    layout->addWidget(moreSpinner_, 0, Qt::AlignHCenter);
    layout->addWidget(failure_);

    // Listening comes before the request so that an answer given at once is heard. The render in
    // between sets the first visibility, as all the parts were added to the layout together.
    listening_ = cubit_->listen([this](const CheckOutHistoryState& state) { render(state); });
    render(cubit_->state());
    cubit_->getHistoryData();
}

CheckOutHistory::~CheckOutHistory() {
    listening_.cancel();
    // An open detail dialog would outlast the list it was opened from, so it is ended here with no
    // result. One that has already ended must not be finished again.
    if (detail_ && !detail_->hasEnded()) detail_->finish(std::nullopt);
}

HistoryDetailDialog* CheckOutHistory::detail() const { return detail_; }

QWidget* CheckOutHistory::header() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("historyHeader"));
    // A plain widget does not paint its palette's window colour by itself; without this the white
    // titles would have no coloured ground.
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, AppColors::color(AppColors::primary));
    row->setPalette(palette);
    const TextStyle bold =
        FontWeights::bold(TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(14)).withColor(Qt::white);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    const S& s = S::current();
    // The numbers are stretch shares, 12 in all: of 600 free pixels the date gets 200, the order
    // number 250 and the total 150.
    const std::pair<std::string, int> titles[] = {
        {s.check_out_date(), 4}, {s.check_out_id(), 5}, {s.check_out_total_bill(), 3}};
    for (const auto& [title, share] : titles) {
        auto* label = new StyledLabel(text(title), bold, Qt::white);
        label->setAlignment(Qt::AlignCenter);
        // Lets a title shrink below its text width, so that a long one does not push the columns
        // out of their shares.
        label->setMinimumWidth(1);
        layout->addWidget(label, share);
    }
    return row;
}

// An eleventh of the widget's height, but at least 24: a height of 660 gives 60, one of 220 gives
// 20 and is raised to 24.
int CheckOutHistory::rowHeight() const { return std::max(24, height() / 11); }

void CheckOutHistory::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize can arrive when there is no member, and then there is no header to size.
    if (!header_) return;
    header_->setFixedHeight(rowHeight() - 1);
    for (CheckOutHistoryItem* row : rows_) row->setFixedHeight(rowHeight());
}

void CheckOutHistory::render(const CheckOutHistoryState& state) {
    const auto& orders = ordersOf(state);
    // Read anew for each render, so rows added after midnight get the new date while earlier rows
    // keep theirs.
    const DateTime today = DateTime::fromTimePoint(scope_->clock->now());
    // Pages are only ever added at the end: the rows shown stay.
    for (std::size_t i = rows_.size(); i < orders.size(); ++i) {
        auto* row = new CheckOutHistoryItem(orders[i], today, [this](const OrderDto& order) { openDetail(order); });
        row->setFixedHeight(rowHeight());
        // With two rows shown the layout holds two rows, two dividers and the stretch, five items.
        // The new row goes to index 4 and its divider to 5, and the stretch moves to 6.
        const int at = rowsLayout_->count() - 1;  // before the stretch
        rowsLayout_->insertWidget(at, row);
        rowsLayout_->insertWidget(at + 1, rowDivider());
        rows_.push_back(row);
    }
    const bool loading = std::holds_alternative<CheckOutHistoryLoading>(state);
    const auto* failed = std::get_if<CheckOutHistoryFailure>(&state);
    // Loading has two looks: the large spinner while there is nothing to show, and the small one
    // under the list while a further page is read.
    spinner_->setVisible(loading && orders.empty());
    // A failure with nothing shown says so instead of "Data is empty".
    empty_->setVisible(!loading && !failed && orders.empty());
    list_->setVisible(!orders.empty());
    moreSpinner_->setVisible(loading && !orders.empty());
    // The failure line stands below the list and does not replace it, so orders already read stay
    // visible beside the retry button.
    failure_->setVisible(failed != nullptr);
    if (failed) failureText_->setText(text(failed->outcome.failure));
}

void CheckOutHistory::scrolled(int value) {
    QScrollBar* bar = list_->verticalScrollBar();
    // A maximum of 0 means that all rows fit and there is no end to scroll to; without this test a
    // value of 0 would pass as the end.
    if (bar->maximum() > 0 && value >= bar->maximum()) cubit_->getHistoryData();
}

void CheckOutHistory::openDetail(const OrderDto& order) {
    // A second tap while a detail is open is ignored. A dialog object may still exist after it has
    // ended, so both are tested.
    if (detail_ && !detail_->hasEnded()) return;
    detail_ = HistoryDetailDialog::open(this, member_, order, *scope_);
}

}  // namespace pos
