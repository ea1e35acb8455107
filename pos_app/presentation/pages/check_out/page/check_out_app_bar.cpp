/*
 * Builds and drives the checkout's top band. CheckOutAppBar2 wraps a CheckOutAppBarContent2, which
 * lays out a hand-painted return button, the title and a CheckOutAppBarTrailing from left to
 * right. The trailing part changes from two sources: a one-second timer that reads the clock
 * again, and a subscription to the CheckOutCubit that brings the cashier's name. A click on the
 * return button goes straight to the callback handed in, so the decision about leaving is made by
 * the caller.
 */
#include "presentation/pages/check_out/page/check_out_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/app_bar/default_trailing.h"
#include "generated/s.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// The label has no parent until a layout takes it in, so the caller must add it to one or it
// leaks.
QLabel* blackLabel(const TextStyle& style, Qt::Alignment alignment) {
    auto* label = new QLabel;
    label->setFont(style.font());
    label->setStyleSheet(QStringLiteral("color: black;"));
    label->setAlignment(alignment);
    return label;
}

// No cashier in the state and a cashier whose nameRM is unset both give an empty text.
QString cashierOf(const CheckOutState& state) {
    return state.cashier ? QString::fromStdString(state.cashier->nameRM.value_or("")) : QString();
}

// The icon of the way back beside "Return", black on the grey band.
class ReturnButton : public QAbstractButton {
public:
    explicit ReturnButton(const QString& text) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        // A tap must not take the keyboard focus, which the page keeps in the scan area.
        setFocusPolicy(Qt::NoFocus);
        setFont(TextStyles::textStyles(AppTheme::current()).headlineSmall.withWeight(500).font());
    }
    // The 16 is a margin of 8 on both sides, the same 8 at which paintEvent() starts the icon. A
    // label 90 wide and 20 high gives 28 + 8 + 90 + 16 = 142 by 28 + 16 = 44.
    QSize sizeHint() const override {
        const QSize label = fontMetrics().size(Qt::TextSingleLine, text());
        return QSize(kIcon + kGap + label.width() + 16, std::max(kIcon, label.height()) + 16);
    }

protected:
    // QAbstractButton leaves the drawing to its subclass, so the pressed tint, the icon and the
    // text all have to come from here.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown()) painter.fillRect(rect(), QColor(0, 0, 0, 24));
        const int top = (height() - kIcon) / 2;
        painter.drawPixmap(
            8, top, AppAssets::svgPixmap(AppAssets::icBackAppbar, QSize(kIcon, kIcon), Qt::black, devicePixelRatioF()));
        painter.setPen(Qt::black);
        painter.setFont(font());
        painter.drawText(rect().adjusted(8 + kIcon + kGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    static constexpr int kIcon = 28;
    static constexpr int kGap = 8;
};

}  // namespace

// The clock must not be null: refreshClock() reads it before this constructor ends.
CheckOutAppBarTrailing::CheckOutAppBarTrailing(CheckOutCubit& checkOut, std::shared_ptr<const Clock> clock,
                                               QWidget* parent)
    : QWidget(parent), clock_(std::move(clock)) {
    setObjectName(QStringLiteral("CheckOutAppBarTrailing"));
    const TextStyle style = TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(16).withWeight(400);
    clockLabel_ = blackLabel(style, Qt::AlignRight | Qt::AlignVCenter);
    cashier_ = blackLabel(style, Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addStretch();
    layout->addWidget(clockLabel_, 0, Qt::AlignRight);
    layout->addWidget(cashier_, 0, Qt::AlignRight);
    layout->addStretch();

    // Fills the label at once; the timer's first tick comes a second later.
    refreshClock();
    connect(&ticker_, &QTimer::timeout, this, &CheckOutAppBarTrailing::refreshClock);
    ticker_.start(1000);

    cashier_->setText(cashierOf(checkOut.state()));
    // Runs for every published state, also when only the cart changed, so the label is touched
    // only for a different name.
    listening_ = checkOut.listen([this](const CheckOutState& state) {
        const QString name = cashierOf(state);
        if (name != cashier_->text()) cashier_->setText(name);
    });
}

QString CheckOutAppBarTrailing::clockText() const { return clockLabel_->text(); }
QString CheckOutAppBarTrailing::cashierName() const { return cashier_->text(); }

void CheckOutAppBarTrailing::refreshClock() {
    // Hours and minutes only: the text changes once a minute.
    const QString shown = DefaultTrailing::clockText(clock_->now());
    if (shown != clockLabel_->text()) clockLabel_->setText(shown);
}

CheckOutAppBarContent2::CheckOutAppBarContent2(CheckOutCubit& checkOut, std::shared_ptr<const Clock> clock,
                                               std::function<void()> onReturn, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CheckOutAppBarContent2"));
    const S& s = S::current();
    return_ = new ReturnButton(QString::fromStdString(s.openingProcess_return()));
    // An empty callback is allowed and makes the button do nothing. With this as the context, Qt
    // drops the connection when the widget goes.
    connect(return_, &QAbstractButton::clicked, this, [onReturn = std::move(onReturn)] {
        if (onReturn) onReturn();
    });
    const TextStyle titleStyle = TextStyles::textStyles(AppTheme::current()).bodyMedium.withWeight(700).withSize(32);
    title_ = blackLabel(titleStyle, Qt::AlignLeft | Qt::AlignVCenter);
    title_->setText(QString::fromStdString(s.check_out_title_pay()));
    trailing_ = new CheckOutAppBarTrailing(checkOut, std::move(clock));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 4, 24, 4);
    layout->setSpacing(0);
    layout->addWidget(return_);
    layout->addSpacing(32);
    layout->addWidget(title_);
    // The stretch takes all spare width, which keeps the trailing part at the right edge.
    layout->addStretch(1);
    layout->addWidget(trailing_);
}

QString CheckOutAppBarContent2::title() const { return title_->text(); }

// The same content goes to the base class and into content_, which serves only the accessor;
// nothing here deletes it.
CheckOutAppBar2::CheckOutAppBar2(CheckOutAppBarContent2* content, QWidget* parent)
    : TovixAppBar(content, AppColors::color(AppColors::lightGrey), QSize(0, CheckOutAppBarContent2::kHeight), parent),
      content_(content) {
    setObjectName(QStringLiteral("CheckOutAppBar2"));
}

}  // namespace pos
