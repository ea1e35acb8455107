/*
 * Turns the member into three strings at construction and lays them out in one row under a title,
 * so the card keeps no member and does not follow later changes to it.
 */
#include "presentation/pages/check_out/negotiation/member_info_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "design_system_widgets/elided_text.h"
#include "design_system_widgets/styled_label.h"
#include "generated/s.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

// A missing name becomes empty text and still keeps its column in the row.
MemberInfoCard::MemberInfoCard(const CustomerDto& member, QWidget* parent)
    : QWidget(parent),
      type_(QString::fromStdString(member.memberType())),
      rank_(QString::fromStdString(
          S::current().customer_info_rank_value_rank(std::to_string(member.rankRM.value_or(0))))),
      name_(QString::fromStdString(member.nameRM.value_or(""))) {
    setObjectName(QStringLiteral("MemberInfoCard"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector names the object, so the widgets inside do not take on the background;
    // WA_StyledBackground makes this QWidget subclass paint it.
    setStyleSheet(QStringLiteral("#MemberInfoCard { background: #F7F7F9; border-radius: 4px; }"));
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    auto* title = new StyledLabel(QString::fromStdString(S::current().priceNegotiation_member_info_title()),
                                  styles.titleMedium.withWeight(700));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const QString& text : {type_, rank_, name_}) {
        // The equal stretch shares the width evenly, so a long name does not push out the type and
        // the rank.
        row->addWidget(new ElidedText(text, styles.bodyLarge, 1, Qt::AlignLeft | Qt::AlignVCenter), 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(23, 12, 23, 12);
    layout->setSpacing(7);
    layout->addWidget(title);
    layout->addLayout(row);
}

QString MemberInfoCard::typeText() const { return type_; }
QString MemberInfoCard::rankText() const { return rank_; }
QString MemberInfoCard::nameText() const { return name_; }

}  // namespace pos
