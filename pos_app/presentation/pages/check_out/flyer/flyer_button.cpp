/*
 * Draws one flyer template as a pressable tile and keeps the flyer and chosen mark last taken from
 * the dialog's state. A press goes out through the callback and changes nothing here; the tile
 * looks different once a later render() brings the new state.
 */
#include "presentation/pages/check_out/flyer/flyer_button.h"

#include <algorithm>

#include <QPainter>

#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos::flyer_dialog {

FlyerButton::FlyerButton(FlyerTemplate which, std::function<void(const Flyer&)> onClick, QWidget* parent)
    : QAbstractButton(parent), which_(which) {
    setObjectName(QStringLiteral("flyerTemplate_") + QString::fromLatin1(enumText(which).data()));
    setText(QString::fromLatin1(enumText(which).data()).toUpper());
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // Without a flyer there is nothing to hand over, so the tile stays disabled until render()
    // finds one.
    setEnabled(false);
    connect(this, &QAbstractButton::clicked, this, [this, onClick = std::move(onClick)] {
        if (flyer_ && onClick) onClick(flyer_);
    });
}

void FlyerButton::render(const FlyerState& state) {
    // In a state other than Loaded the flyer becomes null and the mark false, which disables the
    // tile and clears its fill.
    const auto* loaded = std::get_if<flyer_state::Loaded>(&state);
    Flyer flyer = loaded ? loaded->flyerOf(which_) : nullptr;
    const bool chosen = loaded && loaded->isChosen(flyer);
    if (flyer == flyer_ && chosen == chosen_) return;
    flyer_ = std::move(flyer);
    chosen_ = chosen;
    setEnabled(flyer_ != nullptr);
    update();
}

void FlyerButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = AppColors::color(AppColors::primary);
    // The outline is 1.5 wide and reaches 0.75 outside its path, so an inset of 1 keeps it from
    // being cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = chosen_ ? primary : QColor(Qt::white);
    if (isDown() && isEnabled()) fill = chosen_ ? primary.darker(115) : AppColors::color(AppColors::paleGrey);
    painter.setBrush(fill);
    painter.setPen(QPen(primary, 1.5));
    painter.drawRoundedRect(box, kRadius, kRadius);

    // The letter is a third of the tile's height but at least 16: a height of 90 gives 30, one of
    // 45 gives 15 and is raised to 16.
    const TextStyle style =
        TextStyles::textStyles(AppTheme::current()).titleLarge.withWeight(700).withSize(std::max(16.0, height() / 3.0));
    painter.setFont(style.font());
    QColor ink = chosen_ ? QColor(Qt::white) : primary;
    // A template without a flyer today cannot be chosen, and looks it.
    if (!isEnabled()) ink = AppColors::color(AppColors::disabled);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text());
}

}  // namespace pos::flyer_dialog
