/*
 * Lays one sale out as a single line of three labels and hands the sale back through a callback
 * when the line is tapped. The texts are made once, in the constructor, from the stored order, so
 * a changed order needs a new item.
 */
#include "presentation/pages/check_out/history/check_out_history_item.h"

#include <QHBoxLayout>
#include <QMouseEvent>

#include "design_system_widgets/styled_label.h"
#include "domain/core/date_time_format.h"
#include "domain/utils/currency.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// As the tab labels above the list.
constexpr double kTextSize = 14;

// "yyyy/MM/dd" of the sale as the register wrote it; today when it has no time.
QString dayOf(const OrderDto& order, const DateTime& today) {
    return QString::fromStdString(DateTimeFormat::format(order.orderTimeRM.value_or(today), "yyyy/MM/dd"));
}

}  // namespace

CheckOutHistoryItem::CheckOutHistoryItem(OrderDto order, const DateTime& today,
                                         std::function<void(const OrderDto&)> onTap, QWidget* parent)
    : QWidget(parent), order_(std::move(order)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("CheckOutHistoryItem"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    const TextStyle style = TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(kTextSize);
    // Reads order_, not the parameter, which the initializer list has already moved from.
    date_ = new StyledLabel(dayOf(order_, today), style);
    date_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    code_ = new StyledLabel(QString::fromStdString(order_.codeRM.value_or("")), style);
    code_->setAlignment(Qt::AlignCenter);
    code_->setWordWrap(false);
    bill_ = new StyledLabel(QString::fromStdString(FormatMoneyInt::formatMoney(order_.finalBill())), style);
    bill_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A label's own minimum is the width of its text; lowered to 1, it lets the layout keep the
    // stretch proportions when a code or bill is long.
    for (QLabel* label : {date_, code_, bill_}) label->setMinimumWidth(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    layout->addWidget(date_, 4);
    layout->addWidget(code_, 5);
    layout->addWidget(bill_, 3);
}

void CheckOutHistoryItem::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // A press that is dragged off the row and released outside opens nothing, and an empty onTap_
    // is passed over.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_(order_);
}

}  // namespace pos
