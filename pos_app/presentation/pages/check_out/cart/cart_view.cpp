/*
 * Stacks the banner over the table and spaces them by the height of the whole window, not of the
 * view. The constructor lays down empty spacers, and applySpacing fills them in when the table is
 * placed and on each resize.
 */
#include "presentation/pages/check_out/cart/cart_view.h"

#include <QVBoxLayout>

#include "presentation/pages/check_out/cart/product_text_field.h"

namespace pos {
namespace {

constexpr int kBannerHeight = 56;

}  // namespace

// Each limit belongs to the step above it: 767 gives gap 2 and inset 4, 768 gives 4 and 6.
CartView::Spacing CartView::spacingFor(int height) {
    if (height < 600) return {0, 2};
    if (height < 768) return {2, 4};
    if (height < 992) return {4, 6};
    return {8, 8};
}

CartView::CartView(CheckOutCubit& checkOut, QWidget* parent) : QWidget(parent) {
    banner_ = new ProductTextField(checkOut);
    banner_->setFixedHeight(kBannerHeight);
    layout_ = new QVBoxLayout(this);
    layout_->setSpacing(0);
    // applySpacing finds the two spacers by their places, 0 and 2, so nothing may be inserted
    // before them.
    layout_->addSpacing(0);
    layout_->addWidget(banner_);
    layout_->addSpacing(0);
}

void CartView::placeTable(QWidget* table) {
    layout_->addWidget(table, 1);
    applySpacing();
}

void CartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applySpacing();
}

void CartView::applySpacing() {
    const QWidget* host = window();
    const Spacing spacing = spacingFor(host ? host->height() : height());
    const int side = qRound(1.5 * spacing.inset);
    layout_->setContentsMargins(side, spacing.inset, side, spacing.inset);
    // The two spacer items: a gap above the banner, 4/3 of it under it.
    if (auto* above = layout_->itemAt(0)->spacerItem()) {
        above->changeSize(0, spacing.gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    if (auto* below = layout_->itemAt(2)->spacerItem()) {
        below->changeSize(0, qRound(spacing.gap * 4.0 / 3.0), QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    // A changed spacer takes effect only once the layout is invalidated.
    layout_->invalidate();
}

}  // namespace pos
