/*
 * Shows the cart's profit percentage in a small white panel and keeps it current. The constructor
 * builds the widgets, writes the first figure and then subscribes to the CheckOutCubit; from then
 * on each published state makes the panel ask the holder for the percentage again. Nothing is
 * calculated or stored here beyond the text on screen.
 */
#include "presentation/pages/check_out/page/current_profit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/elided_text.h"
#include "generated/s.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Takes the figure from the holder, not from a state, so the first fill and the later updates
// share one source.
QString percentOf(const CheckOutCubit& checkOut) { return QString::number(checkOut.profitPercentage()); }

}  // namespace

CurrentProfit::CurrentProfit(CheckOutCubit& checkOut, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CurrentProfit"));
    // A plain QWidget subclass paints a style sheet background only with this attribute. The
    // #CurrentProfit selector keeps the white and the rounding off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#CurrentProfit { background: white; border-radius: 4px; }"));
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    const S& s = S::current();

    auto* title = new QLabel(QString::fromStdString(s.check_out_current_profit_title()));
    title->setFont(FontWeights::bold(styles.bodyMedium).withSize(16).font());

    // One line, cut at its end: a very low price shows its sign first.
    figure_ = new ElidedText(QString(), styles.bodyMedium.withSize(30), 1, Qt::AlignRight | Qt::AlignVCenter);
    auto* figureBox = new QFrame;
    figureBox->setObjectName(QStringLiteral("profitFigure"));
    // The fixed width keeps the row steady as the figure gains or loses digits.
    figureBox->setFixedWidth(100);
    figureBox->setStyleSheet(QStringLiteral("QFrame#profitFigure { background: #F7F7F9; border: 1px solid #C4C4C4; }"));
    auto* figureLayout = new QHBoxLayout(figureBox);
    figureLayout->setContentsMargins(4, 0, 4, 0);
    figureLayout->addWidget(figure_);
    auto* unit = new QLabel(QStringLiteral(" %"));
    unit->setFont(styles.bodyMedium.withSize(20).font());

    auto* figureRow = new QHBoxLayout;
    figureRow->setSpacing(8);
    figureRow->addWidget(title);
    figureRow->addStretch();
    figureRow->addWidget(figureBox);
    figureRow->addWidget(unit);

    // Nothing is hidden by it: the button has no action.
    auto* hide = new QPushButton(QString::fromStdString(s.check_out_hiding_profit_button_title()));
    hide->setFont(styles.bodyMedium.withWeight(900).withSize(14).font());
    hide->setFocusPolicy(Qt::NoFocus);
    hide->setFlat(true);
    hide->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: black; }"));
    hide_ = hide;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(4);
    // The row's widgets have no parent until this call; adding the row to the panel's layout hands
    // them to the panel.
    layout->addLayout(figureRow);
    layout->addWidget(hide_, 0, Qt::AlignLeft);

    figure_->setText(percentOf(checkOut));
    // The state passed in is ignored and the holder asked instead. The lambda keeps a reference to
    // it, so the holder must outlive this subscription.
    listening_ = checkOut.listen([this, &checkOut](const CheckOutState&) {
        const QString shown = percentOf(checkOut);
        if (shown != figure_->text()) figure_->setText(shown);
    });
}

QString CurrentProfit::percentage() const { return figure_->text(); }

}  // namespace pos
