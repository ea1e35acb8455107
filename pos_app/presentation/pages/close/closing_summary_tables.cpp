/*
 * Builds the bordered tables of the closing summary and fills them from a ClosingProcessState.
 * Constructors lay out labels and zero amounts, and render later rewrites the texts by row
 * position, so the order of rows in a constructor and the order of figures in its render have to
 * agree. The revenue, payment and deposit tables share one base that builds the grid, while the
 * reconciliation builds its own two blocks and works out the cash difference itself. Labels and
 * dividers are kept in lists so that row heights can change after construction.
 */
#include "presentation/pages/close/closing_summary_tables.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "design_system_widgets/styled_label.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/text_style.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int kRowHeight = 40;

QString money(int64_t amount) { return QString::fromStdString(FormatMoneyInt::formatMoney(amount)); }

// The theme is read at the moment of the call, so a widget keeps the style that was current when
// it was built.
TextStyle bodyStyle(double size) {
    return TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(size).withColor(Qt::black);
}

QWidget* headerBand(const QString& title) {
    auto* band = new QLabel(title);
    band->setObjectName(QStringLiteral("closingTableHeader"));
    band->setAlignment(Qt::AlignCenter);
    band->setFixedHeight(kRowHeight);
    band->setFont(FontWeights::bold(bodyStyle(16)).font());
    band->setStyleSheet(
        QStringLiteral("background: %1; color: white;").arg(AppColors::color(AppColors::primary).name()));
    return band;
}

QFrame* line() {
    auto* frame = new QFrame;
    frame->setFixedHeight(1);
    frame->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::color(AppColors::divider).name()));
    return frame;
}

// The rule is tied to the object name because QLabel and the dividers are QFrames too: a plain
// QFrame selector would draw the border around each cell inside as well.
void frameOf(QFrame* frame) {
    frame->setObjectName(QStringLiteral("closingTable"));
    frame->setStyleSheet(QStringLiteral("QFrame#closingTable { border: 1px solid %1; background: white; }")
                             .arg(AppColors::color(AppColors::divider).name()));
}

}  // namespace

ItemDivider::ItemDivider(QWidget* parent) : QFrame(parent) {
    setFixedSize(1, kRowHeight);
    setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::color(AppColors::divider).name()));
}

// The title band and the grid sit at the top, and the closing stretch takes the spare height.
// Without it the layout would spread that height over the body and pull the rows apart.
ClosingSummaryTable::ClosingSummaryTable(const QString& title, QWidget* parent) : QFrame(parent) {
    frameOf(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(headerBand(title));
    auto* body = new QWidget;
    grid_ = new QGridLayout(body);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(0);
    grid_->setVerticalSpacing(0);
    layout->addWidget(body);
    layout->addStretch();
}

// Each table row takes two grid rows, its cells and the thin line below: the third row finds
// rows_.size() at 2, so its cells go to grid row 4 and its line to 5. The position is read before
// the row is stored, so push_back has to stay last.
void ClosingSummaryTable::addRow(const QString& label, bool withCount, bool indented) {
    const int r = static_cast<int>(rows_.size()) * 2;
    Row row;
    row.label = new StyledLabel(label, bodyStyle(14));
    row.label->setContentsMargins(indented ? 30 : 10, 0, 4, 0);
    row.label->setFixedHeight(kRowHeight);
    row.amount = new StyledLabel(money(0), bodyStyle(14));
    row.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.amount->setContentsMargins(4, 0, 10, 0);
    // With a count the texts stand in columns 0, 2 and 4, without one in 0 and 2, and the odd
    // columns hold dividers. Stretch factors belong to the whole grid, so one table keeps to one
    // kind of row; mixed rows would put their amounts in different columns.
    if (withCount) {
        row.count = new StyledLabel(QStringLiteral("0"), bodyStyle(14));
        row.count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.count->setContentsMargins(4, 0, 10, 0);
        grid_->addWidget(row.label, r, 0);
        grid_->addWidget(dividers_.emplace_back(new ItemDivider), r, 1);
        grid_->addWidget(row.count, r, 2);
        grid_->addWidget(dividers_.emplace_back(new ItemDivider), r, 3);
        grid_->addWidget(row.amount, r, 4);
        grid_->setColumnStretch(0, 5);
        grid_->setColumnStretch(2, 3);
        grid_->setColumnStretch(4, 5);
        grid_->addWidget(line(), r + 1, 0, 1, 5);
    } else {
        grid_->addWidget(row.label, r, 0);
        grid_->addWidget(dividers_.emplace_back(new ItemDivider), r, 1);
        grid_->addWidget(row.amount, r, 2);
        grid_->setColumnStretch(0, 2);
        grid_->setColumnStretch(2, 1);
        grid_->addWidget(line(), r + 1, 0, 1, 3);
    }
    rows_.push_back(row);
}

// Labels and dividers carry the fixed heights; count and amount have none and follow their grid
// row. The lines between rows stay 1 high.
void ClosingSummaryTable::setRowHeight(int height) {
    for (const Row& row : rows_) row.label->setFixedHeight(height);
    for (QWidget* divider : dividers_) divider->setFixedHeight(height);
}

// A row that was not added makes at() throw std::out_of_range. The count is written when one is
// passed and the row has a cell for it; otherwise the count shown before stays.
void ClosingSummaryTable::setRow(int row, int64_t amount, std::optional<int64_t> count) {
    rows_.at(row).amount->setText(money(amount));
    if (count && rows_.at(row).count) rows_.at(row).count->setText(QString::number(*count));
}

QStringList ClosingSummaryTable::rowTexts(int row) const {
    const Row& r = rows_.at(row);
    return {r.label->text(), r.count ? r.count->text() : QString(), r.amount->text()};
}

RevenueTable::RevenueTable(QWidget* parent) : ClosingSummaryTable(text(S::current().revenue_activity()), parent) {
    const S& s = S::current();
    addRow(text(s.total_revenue()), false);
    addRow(text(s.sale()), false);
    addRow(text(s.flyer()), false, true);
    addRow(text(s.coupon()), false, true);
    addRow(text(s.check_out_history_order_detail_total_tax()), false);
    addRow(text(s.revenue_does_not_include_taxes()), false);
}

// The amounts follow the addRow order of the constructor. The loop runs to rowCount(), so a row
// added there needs its amount here too, or the read goes past the end of the array.
void RevenueTable::render(const ClosingProcessState& state) {
    const auto& r = state.purchaseReportResult;
    const int64_t amounts[] = {r.totalRevenue,   r.saleDiscount, r.flyerDiscount,
                               r.couponDiscount, r.totalTax,     r.revenueExcludingTax};
    for (int i = 0; i < rowCount(); ++i) setRow(i, amounts[i]);
}

PaymentMethodTable::PaymentMethodTable(QWidget* parent)
    : ClosingSummaryTable(text(S::current().payment_method()), parent) {
    const S& s = S::current();
    // The place of a label in this list is the row number that render uses, from 0 for cash to 6
    // for gift certificates. Moving a label means moving its setRow call.
    for (const std::string& label : {s.payment_cash(), s.point(), s.payment_qrcode(), s.electronic_money(),
                                     s.payment_credit_card(), s.debit(), s.gift_certificate()}) {
        addRow(text(label), true);
    }
}

void PaymentMethodTable::render(const ClosingProcessState& state) {
    const auto& r = state.purchaseReportResult;
    setRow(0, r.cashAmount, r.cashCount);
    setRow(1, r.pointAmount, r.pointCount);
    // The register takes no other payment yet.
    setRow(2, r.qrCodeAmount, 0);
    setRow(3, r.electronicMoneyAmount, 0);
    setRow(4, r.creditCardAmount, 0);
    setRow(5, r.debitAmount, 0);
    setRow(6, r.giftCertificateAmount, 0);
}

InputOuputMoneyTable::InputOuputMoneyTable(QWidget* parent)
    : ClosingSummaryTable(text(S::current().deposit_withdrawal()), parent) {
    addRow(text(S::current().receipt_money()), true);
    addRow(text(S::current().withdraw_money()), true);
}

// The withdrawal is shown here as the report gives it, whereas the reconciliation table negates
// it: 5,000 withdrawn reads as 5,000 here and as -5,000 there.
void InputOuputMoneyTable::render(const ClosingProcessState& state) {
    setRow(0, 0, 0);
    setRow(1, state.purchaseReportResult.withdrawalAmount, state.purchaseReportResult.withdrawalCount);
}

GeneralInformationTable::GeneralInformationTable(QWidget* parent) : QFrame(parent) {
    const S& s = S::current();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Each call builds one framed grid and appends its amounts to the shared list, so the two
    // calls below give positions 0 to 5 and then 6. The missing amount has to stay the last block,
    // since render and missingAmount() take the last entry for it.
    auto block = [&](const std::vector<std::string>& labels) {
        auto* frame = new QFrame;
        frameOf(frame);
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(1, 1, 1, 1);
        grid->setSpacing(0);
        for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
            auto* label = new StyledLabel(text(labels[i]), bodyStyle(16));
            label->setContentsMargins(10, 0, 4, 0);
            label->setFixedHeight(kRowHeight);
            sized_.push_back(label);
            auto* amount = new StyledLabel(money(0), bodyStyle(14));
            amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            amount->setContentsMargins(4, 0, 10, 0);
            grid->addWidget(label, i * 2, 0);
            grid->addWidget(sized_.emplace_back(new ItemDivider), i * 2, 1);
            grid->addWidget(amount, i * 2, 2);
            // The last row gets no line, because the border of the frame already closes the block.
            if (i + 1 < static_cast<int>(labels.size())) grid->addWidget(line(), i * 2 + 1, 0, 1, 3);
            amounts_ << amount;
        }
        grid->setColumnStretch(0, 2);
        grid->setColumnStretch(2, 1);
        layout->addWidget(frame);
    };
    block({s.initial_amount_in_machine(), s.cash_revenue(), s.cash(), s.withdrawal_amount(),
           s.total_amount_of_money_in_the_machine(), s.money_in_the_machine()});
    block({s.missing_amount()});
}

// The difference is counted cash less expected cash: an expected 40,000 against a count of 39,500
// gives -500, a shortage, and a count of 40,200 gives 200, a surplus. The seven figures match the
// seven amounts in the order the constructor built them.
void GeneralInformationTable::render(const ClosingProcessState& state) {
    const auto& r = state.purchaseReportResult;
    const int64_t expected = r.expectedCash();
    const int64_t missing = state.totalValue - expected;
    // ④ is what left the till, so ⑤ is the sum of ① to ④ as its label says.
    const int64_t figures[] = {r.startingCash, r.cashAmount,     0,      -r.withdrawalAmount,
                               expected,       state.totalValue, missing};
    for (int i = 0; i < amounts_.size(); ++i) amounts_[i]->setText(money(figures[i]));
    // An exact count sets black explicitly, so that a difference corrected to zero loses the red
    // or primary colour of the render before.
    const QColor colour = missing < 0   ? AppColors::color(AppColors::red)
                          : missing > 0 ? AppColors::color(AppColors::primary)
                                        : QColor(Qt::black);
    auto* shown = amounts_.back();
    shown->setTextStyle(shown->textStyle().withColor(colour), colour);
}

void GeneralInformationTable::setRowHeight(int height) {
    for (QWidget* part : sized_) part->setFixedHeight(height);
}

QStringList GeneralInformationTable::amounts() const {
    QStringList texts;
    for (const StyledLabel* amount : amounts_) texts << amount->text();
    return texts;
}

}  // namespace pos

namespace pos {

QLabel* GeneralInformationTable::missingAmount() const { return amounts_.back(); }

}  // namespace pos
