/*
 * Paints a one-line banner with the name of the cart's front row. It takes the text from the cart
 * at construction, then hears each checkout state and compares the new text with the one it holds,
 * so that a cart change which leaves the name alone costs no repaint.
 */
#include "presentation/pages/check_out/cart/product_text_field.h"

#include <QFontMetrics>
#include <QPainter>

#include "application/sale/check_out_cubit.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/text_style.h"

namespace pos {
namespace {

constexpr int kInset = 16;

TextStyle bannerStyle() {
    TextStyle style;
    style.size = 20;
    style.weight = 600;
    style.color = QColor(Qt::white);
    return style;
}

}  // namespace

ProductTextField::ProductTextField(CheckOutCubit& checkOut, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProductTextField"));
    // Set directly and not through follow(), so the starting text does not count as a redraw.
    text_ = QString::fromStdString(bannerText(checkOut.state().cartItems));
    subscription_ = checkOut.listen([this](const CheckOutState& state) { follow(state.cartItems); });
}

std::string ProductTextField::bannerText(const Cart& cart) {
    if (cart.empty()) return {};
    const CartItem& first = cart.front();
    // A coupon row is named by its coupon, so this test has to come before the general name.
    if (const auto* coupon = first->asCouponCartItem()) return coupon->coupon()->name();
    return first->name();
}

void ProductTextField::follow(const Cart& cart) {
    const QString next = QString::fromStdString(bannerText(cart));
    if (next == text_) return;
    text_ = next;
    ++redraws_;
    update();
}

void ProductTextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::color(AppColors::darkTeal));
    const TextStyle style = bannerStyle();
    painter.setFont(style.font());
    // The dereference relies on bannerStyle() setting a colour.
    painter.setPen(*style.color);
    const QRect area = rect().adjusted(kInset, 0, -kInset, 0);
    // Measured with the font that is painted: a banner 400 wide leaves 368 for the text, and a
    // longer name ends in an ellipsis.
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(style.font()).elidedText(text_, Qt::ElideRight, area.width()));
}

}  // namespace pos
