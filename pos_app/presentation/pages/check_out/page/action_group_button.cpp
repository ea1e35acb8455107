/*
 * Builds the row of checkout buttons, places them by hand and keeps the reserved button's colour
 * in step with the cart state. The constructor fills `buttons_` by the `Button` enum, dims those
 * whose action is empty, then paints the reserved face and listens for changes. There is no layout
 * object: `place` computes size and position from the width, once at the end of the constructor
 * and again at each resize. The order of the enum is therefore the order on screen, from left to
 * right.
 */
#include "presentation/pages/check_out/page/action_group_button.h"

#include <utility>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/focus_button.h"
#include "design_system_widgets/elided_text.h"
#include "generated/s.h"
#include "presentation/pages/check_out/page/reserved_button_widget.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"

namespace pos {
namespace {

// Icon over label, for the buttons drawn on a colour of their own.
class IconOverLabel : public QWidget {
public:
    IconOverLabel(const char* icon, const QString& label, qreal fontSize) : icon_(QString::fromLatin1(icon)) {
        // The face lies on top of the button as its child; letting mouse events through makes a
        // press reach the button itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        iconLabel_ = new QLabel;
        iconLabel_->setAlignment(Qt::AlignCenter);
        auto* caption = new ElidedText(
            label, AppTheme::current().textTheme.titleSmall->withWeight(700).withSize(fontSize).withColor(Qt::black), 2,
            Qt::AlignHCenter | Qt::AlignTop);
        caption->asLabel();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->setSpacing(2);
        // The stretches 8 and 9 share the height in 17 parts, the same 8/17 that `resizeEvent`
        // uses for the icon's side. Change them together.
        layout->addWidget(iconLabel_, 8);
        layout->addWidget(caption, 9);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // At 100 by 100 the side is min(100, 800 / 17) = 47. The floor of 8 keeps the picture from
        // having no size while the widget is still tiny. It is drawn anew from the SVG at each
        // resize instead of being scaled.
        const int side = std::max(8, std::min(width(), height() * 8 / 17));
        iconLabel_->setPixmap(AppAssets::svgPixmap(icon_, QSize(side, side), Qt::black, devicePixelRatioF()));
    }

private:
    QString icon_;
    QLabel* iconLabel_;
};

ButtonStyle plainStyle(QRgb background) {
    ButtonStyle style;
    style.background = AppColors::color(background);
    style.padding = QMargins(4, 4, 4, 4);
    return style;
}

// A button without an action: visible in its place, not pressable.
void inert(QAbstractButton* button) {
    button->setEnabled(false);
    auto* faded = new QGraphicsOpacityEffect(button);
    faded->setOpacity(0.45);
    button->setGraphicsEffect(faded);
}

}  // namespace

ActionGroupButton::ActionGroupButton(CheckOutCubit& checkOut, Actions actions, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ActionGroupButton"));
    const S& s = S::current();
    const QSize start(64, 64);
    const auto iconButton = [&](const char* icon, const std::string& label, std::function<void()> onPressed,
                                qreal fontSize = 13) {
        return new FocusButton(std::move(onPressed), start,
                               FocusButton::IconForm{QString::fromLatin1(icon), text(label), fontSize}, this);
    };

    // Sized before the assignments below, which go by enum value. `place` uses each entry without
    // a null check, so a new button needs its enum value, a higher `kCount` and an entry here.
    buttons_.resize(kCount);
    buttons_[findProduct] =
        iconButton(AppAssets::icSearchProduct, s.check_out_button_group_search_product_text(), actions.findProduct);
    buttons_[findCustomer] = iconButton(AppAssets::icSearchMember, s.refund_search_member(), actions.findCustomer);
    buttons_[leaflets] = iconButton(AppAssets::icLeaflets, s.leaflets(), {});
    buttons_[flyer] = new FocusButton(
        actions.flyer, start,
        FocusButton::PlainForm{plainStyle(AppColors::primary),
                               new IconOverLabel(AppAssets::icFlyer, text(s.saleRegister_select_flyer()), 13)},
        this);
    buttons_[priceNegotiation] = new PriceNegotiationButton(checkOut, actions.priceNegotiation, start, this);
    // Kept in a member because its background changes later; the attribute lets a style sheet
    // paint that background.
    reservedFace_ = new IconOverLabel(AppAssets::icReserved, text(s.reserved()), 13);
    reservedFace_->setAttribute(Qt::WA_StyledBackground);
    buttons_[reserved] = new ReservedButtonWidget(
        actions.reserved, start, FocusButton::PlainForm{plainStyle(AppColors::lightGrey), reservedFace_}, this);
    buttons_[clear] = iconButton(AppAssets::icRemove, s.btn_clean(), {});
    buttons_[confirmOrder] = iconButton(AppAssets::icConfirmOrder, s.saleRegister_order_confirm(), {}, 11);
    buttons_[mainMenu] = iconButton(AppAssets::icMainMenu, s.saleRegister_main_menu(), actions.mainMenu, 12);

    // An empty `std::function` converts to false. The actions were passed on above without being
    // moved from, so they can still be tested here.
    const std::pair<Button, bool> acting[] = {{findProduct, bool(actions.findProduct)},
                                              {findCustomer, bool(actions.findCustomer)},
                                              {flyer, bool(actions.flyer)},
                                              {priceNegotiation, bool(actions.priceNegotiation)},
                                              {reserved, bool(actions.reserved)},
                                              {mainMenu, bool(actions.mainMenu)}};
    for (const auto& [which, acts] : acting) {
        if (!acts) inert(buttons_[which]);
    }

    // Red while a held cart waits to be restored. A style sheet set lays the
    // page out again, so it is set when the flag changes, not at every scan.
    const auto paintReserved = [this](bool held) {
        // `reservedShown_` starts without a value, which equals neither true nor false, so the
        // first call paints in either case.
        if (reservedShown_ == held) return;
        reservedShown_ = held;
        reservedFace_->setStyleSheet(held ? QStringLiteral("background: #DC333C;")
                                          : QStringLiteral("background: #EAEAEA;"));
    };
    paintReserved(checkOut.state().reserved);
    listening_ = checkOut.listen([paintReserved](const CheckOutState& state) { paintReserved(state.reserved); });
    place();
}

// For a width of 1000 the side is 100 and the gap 10, so the hint is 9 * 100 + 8 * 10 = 980 by 100
// + 16 = 116.
QSize ActionGroupButton::sizeHint() const {
    const int side = std::max(48, width() / 10);
    return QSize(side * kCount + (kCount - 1) * std::max(1, width() / 100), side + 2 * kVerticalInset);
}

void ActionGroupButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// All divisions drop the remainder. At a width of 1005 the side is 100, the gap 10 and the row 980
// wide, so it starts at 25 / 2 = 12. The side does not go below 24: at a width of 200 the row
// needs 232, starts at 0 and runs past the right edge.
void ActionGroupButton::place() {
    const int side = std::max(24, width() / 10);
    const int gap = width() / 100;
    const int used = kCount * side + (kCount - 1) * gap;
    // Spread evenly: what is left goes around the row.
    int x = std::max(0, (width() - used) / 2);
    for (QAbstractButton* button : buttons_) {
        button->setFixedSize(side, side);
        button->move(x, kVerticalInset);
        x += side + gap;
    }
    // Setting the height from within `resizeEvent` causes another resize. The comparison ends that
    // chain, since the height already fits the second time.
    if (height() != side + 2 * kVerticalInset) setFixedHeight(side + 2 * kVerticalInset);
}

}  // namespace pos
