/*
 * Draws two kinds of focusable button. `FocusButton` has a fixed size and two constructors that
 * meet in `setUp`; whether `iconForm_` is set then decides if painting adds an icon and a label or
 * leaves the inside to a child widget. `FocusFilledButton` takes its size from its text and the
 * theme, asks for focus on its first show and turns Enter into a click. Both hold their callback
 * inside the click connection, so it stays the same for the life of the button.
 */
#include "design_system_widgets/buttons/focus_button.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/box_painting.h"
#include "design_system_widgets/widget_support.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"

namespace pos {

FocusButton::FocusButton(std::function<void()> onPressed, QSize size, IconForm form, QWidget* parent)
    : QAbstractButton(parent), size_(size), iconForm_(std::move(form)) {
    // The label is read from the member because `form` has already been moved from.
    setText(iconForm_->label);
    setUp(std::move(onPressed));
}

FocusButton::FocusButton(std::function<void()> onPressed, QSize size, PlainForm form, QWidget* parent)
    : QAbstractButton(parent), size_(size), plainStyle_(form.style) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(plainStyle_.padding);
    // Adding the child to the layout makes it a child of this button, which then owns it. A null
    // child leaves the button empty.
    if (form.child) layout->addWidget(form.child);
    setUp(std::move(onPressed));
}

void FocusButton::setUp(std::function<void()> onPressed) {
    setFixedSize(size_);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
        // Calling an empty `std::function` would throw, so a button without a callback just does
        // nothing.
        if (onPressed) onPressed();
    });
}

void FocusButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box gives up 2 pixels on the right and below for the shadow; a button of 100 by 100
    // paints a box of 98 by 98.
    const QRectF box = QRectF(rect()).adjusted(0, 0, -2, -2);
    BoxPainting::shadow(painter, box, 0, AppTheme::current().appExtension.border, 1, QPointF(1, 1), 1);
    const QColor background = iconForm_ ? AppColors::color(AppColors::lightGrey) : plainStyle_.background;
    // An edge is drawn only in the plain form and only if its colour is valid; an unset colour
    // means no outline.
    painter.setPen(plainStyle_.edge.isValid() && !iconForm_ ? QPen(plainStyle_.edge, 1) : Qt::NoPen);
    // A background left unset in the style falls back to white.
    painter.setBrush(background.isValid() ? background : QColor(Qt::white));
    painter.drawRoundedRect(box, plainStyle_.radius, plainStyle_.radius);
    if (isDown()) {
        painter.setBrush(QColor(0, 0, 0, 24));
        painter.drawRoundedRect(box, plainStyle_.radius, plainStyle_.radius);
    }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::current().colorScheme.primary, 2));
        painter.drawRect(box.adjusted(1, 1, -1, -1));
    }
    // In the plain form the content is a child widget, which Qt paints on top after this method.
    if (!iconForm_) return;

    // 10 pixels of vertical padding; the icon takes the upper 8 of 17 parts, the label the lower 9.
    const QRectF inner = box.adjusted(4, 10, -4, -10);
    // The 2 taken off is the gap between icon and label. For a button 100 high the inner height is
    // 78, so a part is 76 / 17, about 4.47; the icon gets about 35.8 and the label 40.2, which
    // with the gap add up to 78.
    const qreal part = (inner.height() - 2) / 17;
    const QRectF iconBox(inner.left(), inner.top(), inner.width(), part * 8);
    // The icon is a square on the shorter side of its box, so a narrow button shrinks it instead
    // of distorting it.
    const qreal iconSide = std::min(iconBox.width(), iconBox.height());
    const QPixmap icon = AppAssets::svgPixmap(iconForm_->iconAsset, QSize(qRound(iconSide), qRound(iconSide)),
                                              Qt::black, painter.device()->devicePixelRatioF());
    painter.drawPixmap(QPointF(iconBox.center().x() - iconSide / 2, iconBox.center().y() - iconSide / 2), icon);
    TextStyle labelStyle = *AppTheme::current().textTheme.titleSmall;
    labelStyle = labelStyle.withWeight(700).withSize(iconForm_->fontSize);
    labelStyle.letterSpacing = 0.05;
    painter.setPen(labelStyle.colorOr(Qt::black));
    const QRectF labelBox(inner.left(), iconBox.bottom() + 2, inner.width(), part * 9);
    BoxPainting::elidedText(painter, labelBox, iconForm_->label,
                            BoxPainting::labelFont(iconForm_->label, labelStyle.font(), labelBox.width()), 2,
                            Qt::AlignHCenter | Qt::AlignTop, BoxPainting::Wrap::words);
}

FocusFilledButton::FocusFilledButton(std::function<void()> onPressed, const QString& text, QWidget* parent)
    : QAbstractButton(parent) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(AppTheme::current().raisedButton.textStyle->font());
    connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed) onPressed();
    });
}

QSize FocusFilledButton::sizeHint() const {
    const QMargins pad = AppTheme::current().filledButton.padding;
    // The metrics belong to the font set in the constructor, the same one `paintEvent` draws with.
    // The text is measured as a single line, so a line break in it adds no height.
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    return QSize(text.width() + pad.left() + pad.right(), text.height() + pad.top() + pad.bottom());
}

void FocusFilledButton::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    // Only the first show asks for focus; showing the button again leaves the focus where it is.
    if (!focusAsked_) {
        focusAsked_ = true;
        requestAutofocus(this);
    }
}

void FocusFilledButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The button looks pressed for a moment before `clicked` is emitted, so the callback runs
        // shortly after the key press and not within it. Other keys, Space among them, go to the
        // base class.
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void FocusFilledButton::paintEvent(QPaintEvent*) {
    const ButtonThemeData& filled = AppTheme::current().filledButton;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(hasFocus() ? QPen(AppTheme::current().colorScheme.primary, 2) : Qt::NoPen);
    painter.setBrush(filled.background);
    // The inset of 1 leaves room for the outer half of the focus outline, which the edge of the
    // widget would otherwise clip.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), filled.radius, filled.radius);
    if (isDown()) {
        painter.setBrush(QColor(0, 0, 0, 24));
        painter.drawRoundedRect(QRectF(rect()), filled.radius, filled.radius);
    }
    painter.setPen(filled.foreground);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace pos
