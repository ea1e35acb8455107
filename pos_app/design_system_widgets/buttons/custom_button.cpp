/*
 * Measures and paints a push button whose look comes from one parameter struct, with the theme
 * filling in what the struct leaves open. `setParams` is the single way in for new values, from
 * the constructor as well, and asks for a new layout and a repaint. `sizeHint` and `paintEvent`
 * share the padding, icon size and label style helpers, so the size asked for matches what is
 * drawn. Both also count on the same strip for the shadow.
 */
#include "design_system_widgets/buttons/custom_button.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/box_painting.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"

namespace pos {
namespace {

constexpr qreal iconGap = 8;
constexpr int shadowReach = 3;  // spread 1 + offset 1 + blur 1, right and below

}  // namespace

CustomButton* CustomButton::dialogButton(const std::string& label, QRgb background, QRgb foreground,
                                         std::function<void()> onPressed) {
    CustomButtonParams params;
    params.label = QString::fromStdString(label);
    params.backgroundColor = AppColors::color(background);
    params.foregroundColor = AppColors::color(foreground);
    params.borderRadius = 8;
    params.onPressed = std::move(onPressed);
    return new CustomButton(std::move(params));
}

CustomButton::CustomButton(CustomButtonParams params, QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The handler reads `params_` at the time of the click, so `setParams` can replace the
    // callback without connecting again.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (params_.enabled && params_.onPressed) params_.onPressed();
    });
    setParams(std::move(params));
}

void CustomButton::setParams(CustomButtonParams params) {
    params_ = std::move(params);
    setText(params_.label);
    setEnabled(params_.enabled);
    // Label, icon and padding all feed `sizeHint`, so the layout has to ask for it again; a
    // repaint alone would keep the old size.
    updateGeometry();
    update();
}

QColor CustomButton::backgroundColor() const {
    // A given colour wins even while the button is disabled; only the fallback depends on
    // `enabled`.
    if (params_.backgroundColor) return *params_.backgroundColor;
    return params_.enabled ? AppColors::color(AppColors::amber) : AppTheme::current().appExtension.button;
}

QColor CustomButton::labelColor() const {
    // The colour of the text style comes before the foreground colour, and the white or black
    // default applies only when neither is set.
    if (params_.textStyle && params_.textStyle->color) return *params_.textStyle->color;
    if (params_.foregroundColor) return *params_.foregroundColor;
    return params_.enabled ? Qt::white : Qt::black;
}

TextStyle CustomButton::labelStyle() const {
    if (params_.textStyle) return *params_.textStyle;
    // The raised-button text of the theme at size 24 (its letter spacing stays).
    return AppTheme::current().raisedButton.textStyle->withSize(24);
}

QMargins CustomButton::padding() const { return params_.padding.value_or(AppTheme::current().raisedButton.padding); }

QSizeF CustomButton::iconSize() const {
    // An empty size stands for "no icon" in measuring and painting, so an icon with a width or
    // height of zero is left out together with its gap.
    if (params_.iconAsset.isEmpty()) return {};
    return QSizeF(params_.iconWidth, params_.iconHeight);
}

QSize CustomButton::sizeHint() const {
    const QMargins pad = padding();
    // The very large width lets the label be measured at its natural width, without wrapping it to
    // the current size of the button.
    const QSizeF text = BoxPainting::elidedTextSize(params_.label, labelStyle().font(), params_.maxLines, 10000,
                                                    BoxPainting::Wrap::words);
    const QSizeF icon = iconSize();
    const qreal contentWidth = text.width() + (icon.isEmpty() ? 0 : icon.width() + iconGap);
    const qreal contentHeight = std::max(text.height(), icon.height());
    // Fractions round up so the text is not cut. Content 180.2 wide with 12 of padding on each
    // side gives 181 + 24 = 205, and 208 with the shadow strip; content 100 wide gives 124, which
    // the minimum raises to 200, so 203.
    const int width = std::max(minimumWidth, static_cast<int>(std::ceil(contentWidth)) + pad.left() + pad.right());
    const int height = std::max(minimumHeight, static_cast<int>(std::ceil(contentHeight)) + pad.top() + pad.bottom());
    return QSize(width + shadowReach, height + shadowReach);
}

QSize CustomButton::minimumSizeHint() const { return QSize(minimumWidth + shadowReach, minimumHeight + shadowReach); }

void CustomButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Placed by hand (a keypad key), the button fills its box; in a layout it leaves room for its shadow.
    const bool roomForShadow = width() >= minimumWidth + shadowReach && height() >= minimumHeight + shadowReach;
    // A widget of 203 by 53 gets a body of 200 by 50. At 202 by 53 one side is too small, so the
    // body covers the whole widget and the shadow outside it is clipped.
    const QRectF body = roomForShadow ? QRectF(0, 0, width() - shadowReach, height() - shadowReach) : QRectF(rect());
    const qreal radius = params_.borderRadius;

    if (params_.enabled) {
        BoxPainting::shadow(painter, body, radius, AppTheme::current().appExtension.border, 1, QPointF(1, 1), 1);
    }
    painter.setPen(Qt::NoPen);
    // The white box goes first so that a translucent background colour blends with white and not
    // with whatever lies behind the button.
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(body, radius, radius);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(body, radius, radius);
    if (isDown()) {
        painter.setBrush(QColor(0, 0, 0, 24));
        painter.drawRoundedRect(body, radius, radius);
    }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::current().colorScheme.primary, 2));
        // A pen 2 wide reaches 1 pixel to either side of its path, so the inset of 1 keeps the
        // outline inside the body.
        painter.drawRoundedRect(body.adjusted(1, 1, -1, -1), radius, radius);
    }

    const QMargins pad = padding();
    const QRectF inner = body.adjusted(pad.left(), pad.top(), -pad.right(), -pad.bottom());
    const QSizeF icon = iconSize();
    // Padding and icon can take more than the body has; the room then stops at zero instead of
    // going negative.
    const qreal textRoom = std::max<qreal>(0, inner.width() - (icon.isEmpty() ? 0 : icon.width() + iconGap));
    // The font is settled before the text is measured, and the same font, line limit and wrap mode
    // are used for drawing. If they differed, the lines drawn would not fit the measured box.
    const QFont font = BoxPainting::labelFont(params_.label, labelStyle().font(), textRoom);
    const QSizeF text =
        BoxPainting::elidedTextSize(params_.label, font, params_.maxLines, textRoom, BoxPainting::Wrap::words);
    const qreal contentWidth = text.width() + (icon.isEmpty() ? 0 : icon.width() + iconGap);
    // Icon, gap and text are centred as one group. In a body 200 wide, text of 80 and an icon of
    // 16 make 104, so the group starts at 48. A leading icon sits at 48 and the text at 72; with a
    // trailing icon the text sits at 48 and the icon at 136.
    qreal left = body.center().x() - contentWidth / 2;

    const auto drawIcon = [&](qreal x) {
        // The icon follows the foreground colour only; a colour in the text style changes the
        // label but not the icon.
        const QColor tint = params_.foregroundColor.value_or(Qt::white);
        const QPixmap pixmap =
            AppAssets::svgPixmap(params_.iconAsset, icon.toSize(), tint, painter.device()->devicePixelRatioF());
        painter.drawPixmap(QPointF(x, body.center().y() - icon.height() / 2), pixmap);
    };
    if (!icon.isEmpty() && params_.iconAlignment == IconAlignment::start) {
        drawIcon(left);
        left += icon.width() + iconGap;
    }
    painter.setPen(labelColor());
    // The extra pixel gives the text some slack, so that rounding does not wrap or cut a label
    // that was measured to fit.
    BoxPainting::elidedText(painter, QRectF(left, body.top(), text.width() + 1, body.height()), params_.label, font,
                            params_.maxLines, Qt::AlignHCenter | Qt::AlignVCenter, BoxPainting::Wrap::words);
    if (!icon.isEmpty() && params_.iconAlignment == IconAlignment::end) drawIcon(left + text.width() + iconGap);
}

}  // namespace pos
