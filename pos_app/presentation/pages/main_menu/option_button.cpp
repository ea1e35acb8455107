/*
 * Paints a whole menu tile by hand and runs its action on a click. The constructor keeps the
 * Option and passes its label and enabled flag to the button base class, which handles the
 * presses. Each paint works out colours and geometry afresh from option_, the theme and the
 * current size. The badge is placed from the top and the label from the bottom, and the icon gets
 * what is left.
 */
#include "presentation/pages/main_menu/option_button.h"

#include <QPainter>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/box_painting.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr qreal kRadius = 8;
constexpr qreal kPadding = 16;
constexpr qreal kBadge = 40;
constexpr qreal kShadow = 2;

}  // namespace

OptionButton::OptionButton(Option option, QWidget* parent) : QAbstractButton(parent), option_(std::move(option)) {
    // The painting uses option_.label; the base class's text is what accessibility tools read.
    setText(option_.label);
    setEnabled(option_.enabled);
    setMinimumSize(OptionButton::minimumSizeHint());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(option_.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (option_.enabled && option_.action) option_.action();
    });
}

void OptionButton::paintEvent(QPaintEvent*) {
    const ThemeData& theme = AppTheme::current();
    const QColor primary = theme.colorScheme.primary;
    const bool enabled = option_.enabled;
    const QColor face = enabled ? QColor(Qt::white) : primary;
    const QColor ink = enabled ? QColor(Qt::black) : QColor(Qt::white);
    const QColor iconColor = enabled ? primary : QColor(Qt::white);
    const QColor badge = enabled ? QColor(Qt::black) : QColor(Qt::white);
    const QColor badgeText = enabled ? QColor(Qt::white) : primary;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves a strip at the right and bottom for the shadow: a tile of 360 x 240 gets a box of 358
    // x 238.
    const QRectF box = QRectF(rect()).adjusted(0, 0, -kShadow, -kShadow);
    BoxPainting::shadow(painter, box, kRadius, theme.appExtension.border, 1, QPointF(1, 1), 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() && enabled ? face.darker(108) : face);
    painter.drawRoundedRect(box, kRadius, kRadius);
    if (hasFocus() && enabled) {
        painter.setPen(QPen(primary, 2));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving the path in by 1 keeps the 2-pixel focus ring
        // within the box.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), kRadius, kRadius);
    }

    const TextStyles styles = TextStyles::textStyles(theme);
    // The number's badge.
    const QRectF badgeRect(box.left() + kPadding, box.top() + kPadding, kBadge, kBadge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(badge);
    painter.drawEllipse(badgeRect);
    painter.setPen(badgeText);
    painter.setFont(styles.bodyMedium.withSize(21).withWeight(700).font());
    painter.drawText(badgeRect, Qt::AlignCenter, QString::number(option_.number));

    // The label, one line, cut with an ellipsis when too long.
    const QFont labelFont = styles.bodyMedium.withSize(20).withWeight(700).font();
    const QFontMetricsF metrics(labelFont);
    const QRectF labelRect(box.left() + kPadding, box.bottom() - kPadding - metrics.height(),
                           box.width() - 2 * kPadding, metrics.height());
    painter.setFont(labelFont);
    painter.setPen(ink);
    painter.drawText(labelRect, Qt::AlignCenter, metrics.elidedText(option_.label, Qt::ElideRight, labelRect.width()));

    // The icon fills the room between the badge and the label.
    const QRectF room(box.left() + kPadding, badgeRect.bottom(), box.width() - 2 * kPadding,
                      labelRect.top() - badgeRect.bottom() - kPadding / 2);
    // In a tile at its minimum of 100 x 60 the label starts above the badge's end, and the room's
    // height is negative. The side then becomes 0 and no icon is drawn.
    const qreal side = std::max<qreal>(0, std::min(room.width(), room.height()));
    if (side >= 1) {
        const QRectF iconRect(room.center().x() - side / 2, room.center().y() - side / 2, side, side);
        const QPixmap icon =
            AppAssets::svgPixmap(option_.iconAsset, iconRect.size().toSize(), iconColor, devicePixelRatioF());
        painter.drawPixmap(iconRect.topLeft(), icon);
    }
}

}  // namespace pos
