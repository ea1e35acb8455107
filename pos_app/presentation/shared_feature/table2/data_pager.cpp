/*
 * Shows a sliding window of page numbers and turns clicks into pageRequested signals. A click
 * leaves the selection alone; it changes only when the owner calls setSelectedPage. Both setters
 * end in refresh(), which moves the window and then relabels, hides and marks the fixed items.
 * Pages are counted from 0 in the code and from 1 in the labels.
 */
#include "presentation/shared_feature/table2/data_pager.h"

#include <algorithm>
#include <functional>

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "utils/theme/app_theme.h"

namespace pos {

DataPager::DataPager(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);
    // The items stay for the pager's life; a page change only relabels them.
    auto addItem = [this](const QString& text, std::function<int()> target) {
        auto* item = new PagerItem(text, false);
        // The target is worked out at the click, not when the item is made, so it follows the
        // current selected_ and first_. With first_ at 2, the item in slot 1 asks for page 3,
        // labelled 4.
        connect(item, &QAbstractButton::clicked, this, [this, target] { Q_EMIT pageRequested(target()); });
        layout_->addWidget(item);
        return item;
    };
    previous_ = addItem(QStringLiteral("..."), [this] { return selected_ - 1; });
    for (int slot = 0; slot < visibleItems; ++slot) {
        numbers_.push_back(addItem(QString(), [this, slot] { return first_ + slot; }));
    }
    next_ = addItem(QStringLiteral("..."), [this] { return selected_ + 1; });
    refresh();
}

void DataPager::setPageCount(int64_t count) {
    // A negative count is treated as no pages.
    pageCount_ = std::max<int64_t>(count, 0);
    refresh();
}

void DataPager::setSelectedPage(int page) {
    // The page is kept as given, even past the count, so page and count may arrive in either
    // order. Page 7 with no pages leaves first_ at 0; a later count of 10 moves it to 4.
    selected_ = page;
    refresh();
}

std::vector<int> DataPager::visiblePages() const {
    std::vector<int> pages;
    for (int page = first_; page < pageCount_ && page < first_ + visibleItems; ++page) pages.push_back(page);
    return pages;
}

std::vector<QAbstractButton*> DataPager::items() const {
    std::vector<QAbstractButton*> out{previous_};
    for (PagerItem* number : numbers_) {
        // isHidden() tells whether the item itself was hidden, so the list is right even while the
        // pager is not on screen.
        if (!number->isHidden()) out.push_back(number);
    }
    out.push_back(next_);
    return out;
}

void DataPager::refresh() {
    // The window of numbers moves only as far as it must to show the selected page.
    const int lastFirst = static_cast<int>(std::max<int64_t>(pageCount_ - visibleItems, 0));
    if (selected_ < first_) first_ = selected_;
    // Puts the selected page in the last slot. With 10 pages and first_ at 0, selecting page 5
    // gives 5 - 4 + 1 = 2, so the labels run from 3 to 6.
    if (selected_ >= first_ + visibleItems) first_ = selected_ - visibleItems + 1;
    // Keeps the window full when the count shrinks: going from 10 pages to 5 with first_ at 2
    // pulls it back to 1. With four pages or fewer it stays at 0.
    first_ = std::clamp(first_, 0, lastFirst);

    previous_->setEnabled(selected_ > 0);
    next_->setEnabled(selected_ + 1 < pageCount_);
    for (int slot = 0; slot < visibleItems; ++slot) {
        const int page = first_ + slot;
        PagerItem* number = numbers_[static_cast<size_t>(slot)];
        // Slots past the last page are hidden; with 3 pages the fourth slot goes.
        number->setHidden(page >= pageCount_);
        number->setText(QString::number(page + 1));
        number->setSelectedPage(page == selected_);
    }
}

void PagerItem::setSelectedPage(bool selected) {
    selected_ = selected;
    update();
}

PagerItem::PagerItem(const QString& text, bool selected, QWidget* parent)
    : QAbstractButton(parent), selected_(selected) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize PagerItem::sizeHint() const { return QSize(DataPager::itemSize, DataPager::itemSize); }

void PagerItem::paintEvent(QPaintEvent*) {
    const auto& grid = AppTheme::current().dataGridExtension;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = grid.pagerItemBorderWidth;
    // A pen is centred on the outline, so the circle is drawn in by half the border to keep the
    // stroke inside the widget.
    const QRectF circle = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(grid.pagerItemBorderColor, border));
    painter.setBrush(selected_ ? grid.pagerSelectedItemColor : grid.pagerItemColor);
    painter.drawEllipse(circle);
    const TextStyle& style = selected_ ? grid.pagerSelectedItemTextStyle : grid.pagerItemTextStyle;
    QColor ink = style.colorOr(Qt::black);
    if (!isEnabled()) ink.setAlphaF(0.38f);
    painter.setFont(style.font());
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

PagerArrowButton::PagerArrowButton(Direction direction, QWidget* parent)
    : QAbstractButton(parent), direction_(direction) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void PagerArrowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 30));
        painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
    const QColor ink = isEnabled() ? QColor(Qt::black) : AppTheme::current().disabledColor;
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF centre = QRectF(rect()).center();
    const qreal half = iconSize / 2.0;
    // The sign of reach turns the chevron. With half at 6, back gives 3, which puts the tip 3
    // pixels left of the centre and the ends 3 right; forward gives -3 and mirrors it.
    const qreal reach = direction_ == Direction::back ? half / 2 : -half / 2;
    QPainterPath chevron;
    chevron.moveTo(centre.x() + reach, centre.y() - half);
    chevron.lineTo(centre.x() - reach, centre.y());
    chevron.lineTo(centre.x() + reach, centre.y() + half);
    painter.drawPath(chevron);
}

}  // namespace pos
