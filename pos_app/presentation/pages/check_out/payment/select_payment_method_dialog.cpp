/*
 * Shows the payment choice as six picture buttons in a modal dialog and reports the pick to a
 * callback. A tile paints itself and runs the action it was built with when clicked. The dialog's
 * constructor makes the tiles from one table and lays them out in two rows of three. The cash
 * tile's action ends the dialog with the enum value as an int, which open turns back into a
 * PaymentMethodAction. A dialog that ends without a value gives the callback an empty optional.
 */
#include "presentation/pages/check_out/payment/select_payment_method_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// The tiles' icons, drawn in the theme's dark teal.
const char* const kCash = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#2E6F6F"
stroke-width="1.5" stroke-linejoin="round"><rect x="1.5" y="6" width="21" height="12" rx="1.2"/><circle cx="12" cy="12"
r="3"/><path d="M5 9.5v5M19 9.5v5"/></svg>)";
const char* const kBarCode = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="#2E6F6F">
<path d="M2 4h2v16H2zM5.5 4h1v16h-1zM8 4h2.5v16H8zM12 4h1v16h-1zM14.5 4h2v16h-2zM18 4h1v16h-1zM20.5 4h1.5v16h-1.5z"/>
</svg>)";
const char* const kCreditCard = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none"
stroke="#2E6F6F" stroke-width="1.5" stroke-linejoin="round"><rect x="1.5" y="4.5" width="21" height="15" rx="2"/>
<path d="M1.5 9h21" stroke-width="3"/><path d="M5 15h5"/></svg>)";
const char* const kInDebt = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#2E6F6F"
stroke-width="1.5" stroke-linejoin="round" stroke-linecap="round"><path d="M6 2.5h9l4 4v15H6z"/><path d="M15 2.5v4h4"/>
<path d="M9 11h7M9 14.5h7M9 18h4"/></svg>)";
const char* const kTransportation = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none"
stroke="#2E6F6F" stroke-width="1.5" stroke-linejoin="round" stroke-linecap="round"><rect x="5" y="2.5" width="14"
height="15" rx="3"/><path d="M5 10h14M8 20.5l2-3M16 20.5l-2-3"/><circle cx="8.5" cy="13.5" r="1"/><circle cx="15.5"
cy="13.5" r="1"/></svg>)";
const char* const kPoint = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#2E6F6F"
stroke-width="1.5" stroke-linejoin="round"><circle cx="12" cy="12" r="9.5"/><path d="M9.5 17V7.5h3.5a2.7 2.7 0 0 1 0
5.4H9.5"/></svg>)";

}  // namespace

// The SVG bytes are kept rather than a finished picture, because paintEvent renders them again at
// whatever size the tile has by then.
PaymentMethodTile::PaymentMethodTile(const QString& label, const QByteArray& svg, std::function<void()> action,
                                     QWidget* parent)
    : QAbstractButton(parent), svg_(svg) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An empty std::function throws when called, so a tile built without an action has to be
    // checked here; its click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

// Nothing here has a fixed place: icon, font and label all follow from the tile's current size,
// and the order of drawing is shadow, body, icon, label, each over the one before.
void PaymentMethodTile::paintEvent(QPaintEvent*) {
    const ThemeData& theme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 4-pixel margin holds the shadow, which is moved down by 3, and the outer half of the
    // 1.5-wide outline; painting beyond the widget's edge would be cut off.
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    // A light shadow under an outlined white body.
    painter.setPen(Qt::NoPen);
    // A pressed tile gets a fainter shadow here and a grey body below, so it looks pushed in.
    painter.setBrush(QColor(0, 0, 0, isDown() ? 10 : 24));
    painter.drawRoundedRect(box.translated(0, 3), 12, 12);
    painter.setBrush(isDown() ? AppColors::color(AppColors::paleGrey) : QColor(Qt::white));
    painter.setPen(QPen(AppColors::color(AppColors::primary), 1.5));
    painter.drawRoundedRect(box, 12, 12);

    // The smaller limit wins, so the square icon fits in both directions. A box 200 wide and 180
    // high gives min(81, 100) = 81; the icon then starts 25.2 below the box's top and ends at
    // 106.2.
    const qreal side = std::min(box.height() * 0.45, box.width() * 0.5);
    const QRectF icon(box.center().x() - side / 2, box.top() + box.height() * 0.14, side, side);
    QSvgRenderer(svg_).render(&painter, icon);

    // The text grows with the tile within bounds: a box 180 high gives size 20, one under 108
    // stays at 12 and one over 216 stays at 24.
    const TextStyle style =
        TextStyles::textStyles(theme).bodyLarge.withWeight(700).withSize(std::clamp(box.height() / 9, 12.0, 24.0));
    painter.setFont(style.font());
    painter.setPen(style.colorOr(Qt::black));
    // Leaves 8 pixels on each side, 8 under the icon and 8 above the box's lower edge, hence the
    // 16 taken from the height. In the 180-high box the label has 57.8 left, in which longer names
    // wrap.
    const QRectF label(box.left() + 8, icon.bottom() + 8, box.width() - 16, box.bottom() - icon.bottom() - 16);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

SelectPaymentMethodDialog::SelectPaymentMethodDialog(QWidget* context) : ModalDialog(context) {
    setObjectName(QStringLiteral("SelectPaymentMethodDialog"));
    const S& s = S::current();
    const QSizeF reference = DynamicSize::dynamicSize(hostSize().height()).checkOutDialog;
    // The largest size the panel may take, 40 less than the host in each direction; it caps the
    // rows' width as well as the panel.
    const QSize room = hostSize() - QSize(40, 40);

    struct Method {
        std::string label;
        const char* svg;
        bool cash;
    };
    // The order here is the order of tiles_, which the rows below pick from by index and which
    // tiles() promises to its callers.
    const Method methods[] = {
        {s.priceNegotiation_paymentMethod_cash(), kCash, true},
        {s.priceNegotiation_paymentMethod_barCodeScan(), kBarCode, false},
        {s.priceNegotiation_paymentMethod_creditCard(), kCreditCard, false},
        {s.priceNegotiation_paymentMethod_inDept(), kInDebt, false},
        {s.priceNegotiation_paymentMethod_transportationIC(), kTransportation, false},
        {s.priceNegotiation_paymentMethod_point(), kPoint, false},
    };
    for (const Method& method : methods) {
        std::function<void()> action;
        // The other methods keep the empty action, which the tile ignores on a click.
        if (method.cash) action = [this] { finish(static_cast<int>(PaymentMethodAction::useCash)); };
        // The tiles have no parent yet; each gets one when row adds it to the layout of its box.
        tiles_.push_back(
            new PaymentMethodTile(QString::fromStdString(method.label), QByteArray(method.svg), std::move(action)));
    }

    const int rowHeight = qRound(reference.height() / 2.5);
    // Puts three tiles of equal width in one box, starting at index first, so first + 3 must not
    // exceed the number of tiles. The 48 taken from the room is the panel layout's left and right
    // margins of 24 each.
    auto row = [&](std::size_t first, qreal width) {
        auto* box = new QWidget;
        box->setFixedSize(qRound(std::min<qreal>(width, room.width() - 48)), rowHeight);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        for (std::size_t i = first; i < first + 3; ++i) layout->addWidget(tiles_[i], 1);
        return box;
    };

    QVBoxLayout* layout = panelLayout();
    layout->setContentsMargins(24, 24, 24, 32);
    layout->setSpacing(24);
    layout->addWidget(TitleWidgets::titleBand(QString::fromStdString(s.select_payment_method_dialog_title())));
    layout->addStretch(1);
    // The first row is wider than the second, and both are centred: a reference width of 600 gives
    // rows of 720 and 600 in a panel of 900, unless the room is narrower.
    layout->addWidget(row(0, reference.width() * 1.2), 0, Qt::AlignHCenter);
    layout->addWidget(row(3, reference.width()), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    panel()->setFixedSize(std::min(qRound(reference.width() * 1.5), room.width()),
                          std::min(qRound(reference.height() * 1.5), room.height()));
}

SelectPaymentMethodDialog* SelectPaymentMethodDialog::open(QWidget* context, Done done) {
    auto* dialog = new SelectPaymentMethodDialog(context);
    debugLog()->info("payment method selection: open");
    // The check is whether a result exists, not what it is, so an enum value of 0 would still
    // reach the callback as a choice.
    dialog->openWith([done = std::move(done)](ModalDialog::Result result) {
        if (!done) return;
        if (result) {
            done(static_cast<PaymentMethodAction>(*result));
        } else {
            done(std::nullopt);
        }
    });
    return dialog;
}

}  // namespace pos
