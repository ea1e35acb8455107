/*
 * Derives a fixed widget size from the SVG's view box and fills that size with the logo's pixmap.
 */
#include "design_system_widgets/tovix_logo.h"

#include <QPainter>
#include <QSvgRenderer>

#include "design_system_widgets/app_assets.h"

namespace pos {

TovixLogo::TovixLogo(QWidget* parent) : QWidget(parent) { setFixedSize(sizeHint()); }

QSize TovixLogo::sizeHint() const {
    const QSvgRenderer renderer(AppAssets::svg(AppAssets::logo));
    const QSizeF natural = renderer.viewBoxF().size();
    // Keeps the proportions at the fixed height: a view box of 200 by 50 gives 348 by 87.
    return QSize(qRound(natural.width() * logoHeight / natural.height()), logoHeight);
}

void TovixLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, AppAssets::svgPixmap(AppAssets::logo, size(), QColor(), devicePixelRatioF()));
}

}  // namespace pos
