/*
 * Shows the sale member's revenue figures in two blocks, the month's and the accumulated ones. The
 * sale's CheckOutCubit supplies only the customer, which is forwarded to this panel's own
 * RevenueStatCubit; that holder does the reading and publishes the states that render() puts on
 * the labels. The constructor has to build the labels before it subscribes, since render() writes
 * to all of them without checks. A failed read opens a row with the message and a retry button
 * that goes back to the same holder.
 */
#include "presentation/pages/check_out/page/payment_revenue_stat.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/elided_text.h"
#include "design_system_widgets/progress_spinner.h"
#include "generated/s.h"
#include "presentation/pages/check_out/check_out_scope.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// A plain whole number, without separators; 0 where there is no figure.
QString number(const std::optional<int64_t>& value) { return QString::number(value.value_or(0)); }

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("color: #C4C4C4; background: #C4C4C4; border: none;"));
    return line;
}

// Made without a parent: the layout it is added to decides who owns it.
QLabel* label(const QString& value, const TextStyle& style, Qt::Alignment alignment) {
    auto* shown = new QLabel(value);
    shown->setFont(style.font());
    shown->setAlignment(alignment);
    return shown;
}

}  // namespace

PaymentRevenueStat::PaymentRevenueStat(CheckOutCubit& checkOut, const CheckOutScope& scope, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("memberFigures"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#memberFigures { background: white; }"));
    const S& s = S::current();
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    const TextStyle light = FontWeights::light(styles.bodyMedium).withSize(14);

    // The member line.
    auto* member = new QWidget;
    member->setFixedHeight(33);
    memberType_ = label(QString(), light, Qt::AlignLeft | Qt::AlignVCenter);
    memberName_ = label(QString(), light, Qt::AlignRight | Qt::AlignVCenter);
    spinner_ = new ProgressSpinner(nullptr, 2, 18);
    spinner_->hide();
    auto* memberRow = new QHBoxLayout(member);
    memberRow->setContentsMargins(8, 0, 8, 0);
    memberRow->addWidget(memberType_);
    memberRow->addWidget(spinner_);
    memberRow->addStretch(1);
    memberRow->addWidget(memberName_);

    // A failed read: the database's message and a way to read again.
    failureRow_ = new QWidget;
    failure_ = new QLabel;
    failure_->setObjectName(QStringLiteral("revenueStatFailure"));
    failure_->setWordWrap(true);
    failure_->setFont(styles.bodyMedium.withSize(13).font());
    failure_->setStyleSheet(QStringLiteral("color: #DC333C;"));
    CustomButtonParams retry;
    retry.label = text(s.retry());
    retry.backgroundColor = AppColors::color(AppColors::primary);
    retry.foregroundColor = AppColors::color(AppColors::white);
    retry.borderRadius = 8;
    retry.padding = QMargins(12, 2, 12, 2);
    retry.textStyle = FontWeights::bold(styles.bodyMedium).withSize(13);
    // cubit_ is created further down; capturing this is enough because the pointer is read only on
    // a press.
    retry.onPressed = [this] { cubit_->retry(); };
    retry_ = new CustomButton(std::move(retry));
    // Placed small, the button fills its box (no room for its shadow).
    retry_->setFixedSize(96, 28);
    // A tap on retry must not draw the keyboard focus away from the scan area.
    retry_->setFocusPolicy(Qt::NoFocus);
    auto* failureLayout = new QHBoxLayout(failureRow_);
    failureLayout->setContentsMargins(8, 0, 8, 4);
    failureLayout->addWidget(failure_, 1);
    failureLayout->addWidget(retry_);
    failureRow_->hide();

    // Three quarters of the width; the rest stays empty (the points have no source).
    auto* refundPoints = new QWidget;
    refundPoints->setFixedHeight(35);
    auto* refundBar = new QLabel(text(s.saleRegister_refund_points()));
    refundBar->setObjectName(QStringLiteral("refundPoints"));
    refundBar->setFont(FontWeights::semiBold(styles.bodyMedium).withSize(14).font());
    refundBar->setStyleSheet(
        QStringLiteral("QLabel#refundPoints { background: #4FAAAF; color: white; padding-left: 8px; }"));
    auto* refundLayout = new QHBoxLayout(refundPoints);
    refundLayout->setContentsMargins(0, 0, 0, 0);
    refundLayout->setSpacing(0);
    // The stretch factors 3 and 1 split the width: at 400 pixels the bar gets 300.
    refundLayout->addWidget(refundBar, 3);
    refundLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(member);
    layout->addWidget(failureRow_);
    // block() fills the BlockLabels it is given, so both calls must come before anything that
    // writes to blocks_, such as the title below and render().
    layout->addWidget(block(blocks_[monthly]));
    layout->addWidget(block(blocks_[accumulated]));
    layout->addStretch(1);
    layout->addWidget(refundPoints);
    // This title never changes and is set once; the monthly one carries the month's number and is
    // written by render().
    blocks_[accumulated].title->setText(text(s.saleRegister_accumulated()));

    // The holder must exist before the two subscriptions, whose callbacks use it or are fed by it.
    cubit_ = std::make_unique<RevenueStatCubit>(scope.revenueStats, scope.clock, scope.callsFor(this));
    listening_ = cubit_->listen([this](const RevenueStatState& state) { render(state); });
    // One way: the panel reads the sale's member from each new state and keeps nothing of it.
    following_ = checkOut.listen([this](const CheckOutState& state) { cubit_->updateCustomer(state.customer); });
    // Draws the holder's starting state, so the labels are filled before any read has ended.
    render(cubit_->state());
    // Hands over the member the sale already has, so the panel does not wait for the next change
    // of the sale.
    cubit_->updateCustomer(checkOut.state().customer);
}

// Cancels the sale's feed first, so no new customer reaches cubit_, then the panel's own, so
// render() is not called while the labels are being taken down.
PaymentRevenueStat::~PaymentRevenueStat() {
    following_.cancel();
    listening_.cancel();
}

// Builds one block, a title above four rows, and stores pointers to its changing labels in the
// struct passed in. The box comes back without a parent; the caller's layout takes it over.
QWidget* PaymentRevenueStat::block(BlockLabels& labels) {
    const S& s = S::current();
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    const TextStyle rowStyle = styles.bodyMedium.withSize(14);

    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    labels.title = label(QString(), FontWeights::bold(styles.bodyMedium).withSize(16), Qt::AlignCenter);
    labels.title->setStyleSheet(QStringLiteral("background: #EAEAEA; padding: 3px;"));
    layout->addWidget(labels.title);

    // The order must match the Row values: figures are stored by loop index here and looked up by
    // revenue, profit, toStore and refund in render().
    const std::string names[] = {s.saleRegister_revenue(), s.saleRegister_profit(), s.saleRegister_to_store(),
                                 s.saleRegister_refund()};
    for (int row = 0; row < 4; ++row) {
        // Lines go between rows only: four rows get three, above rows 1, 2 and 3.
        if (row > 0) layout->addWidget(divider());
        auto* line = new QHBoxLayout;
        line->setContentsMargins(8, 3, 8, 3);
        line->setSpacing(8);
        // Labels that do not fit end with an ellipsis.
        line->addWidget(new ElidedText(text(names[row]), rowStyle, 1, Qt::AlignLeft | Qt::AlignVCenter), 1);
        labels.figures[row] = label(QStringLiteral("0"), rowStyle, Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(labels.figures[row]);
        // The profit row alone has a second figure, so labels.percent is set exactly once per
        // block.
        if (row == profit) {
            labels.percent = label(QStringLiteral("0%"), rowStyle, Qt::AlignRight | Qt::AlignVCenter);
            // A fixed width keeps the profit figure in place whether the percentage reads 5% or
            // 100%.
            labels.percent->setFixedWidth(80);
            line->addWidget(labels.percent);
        }
        // Adding the finished row to the box's layout also makes its labels children of the box.
        layout->addLayout(line);
    }
    return box;
}

// Rewrites every changing label from the state alone, so it can be called at any time and in any
// order of states. Without a customer the member line is blank.
void PaymentRevenueStat::render(const RevenueStatState& state) {
    const S& s = S::current();
    memberType_->setText(state.customer ? text(state.customer->memberType()) : QString());
    memberName_->setText(state.customer ? text(state.customer->nameRM.value_or("")) : QString());
    spinner_->setVisible(state.load == RevenueStatState::Load::loading);
    const bool failed = state.load == RevenueStatState::Load::failed;
    // The text is cleared as well as hidden, so failureText() is empty unless the last read
    // failed.
    failure_->setText(failed ? text(state.outcome.failure) : QString());
    failureRow_->setVisible(failed);

    // The number stands directly before the translated word, so month 7 gives 7 followed by that
    // text.
    blocks_[monthly].title->setText(QString::number(state.month) + text(s.check_out_month()));
    // Same order as the blocks: the index picks both the record and its labels, so monthly must be
    // 0 and accumulated 1.
    const RevenueStatDto* records[] = {&state.revenueMonthly, &state.revenueAccumulate};
    for (int which = 0; which < 2; ++which) {
        const RevenueStatDto& record = *records[which];
        BlockLabels& labels = blocks_[which];
        labels.figures[revenue]->setText(number(record.revenueRM));
        labels.figures[profit]->setText(number(record.profitRM));
        labels.figures[toStore]->setText(number(record.toStoreRM));
        labels.figures[refund]->setText(number(record.refundRM));
        // A percentage of 12 reads 12%; a missing one reads 0%, the same as a real zero.
        labels.percent->setText(number(record.profitPercentRM) + QStringLiteral("%"));
    }
}

QString PaymentRevenueStat::memberType() const { return memberType_->text(); }
QString PaymentRevenueStat::memberName() const { return memberName_->text(); }
QString PaymentRevenueStat::title(Block block) const { return blocks_[block].title->text(); }
QString PaymentRevenueStat::figure(Block block, Row row) const { return blocks_[block].figures[row]->text(); }
QString PaymentRevenueStat::profitPercent(Block block) const { return blocks_[block].percent->text(); }
// isHidden() tells only whether the spinner itself was hidden. isVisible() would also be false
// while the panel or its window is not on screen.
bool PaymentRevenueStat::showsLoading() const { return !spinner_->isHidden(); }
QString PaymentRevenueStat::failureText() const { return failure_->text(); }

}  // namespace pos
