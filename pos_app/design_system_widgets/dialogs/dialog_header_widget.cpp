/*
 * Lays out a dialog's title bar and paints its background. The constructor puts the title in a
 * stretching label, which pushes the close button, added only on request, to the right edge.
 * paintEvent() then fills the shape behind them.
 */
#include "design_system_widgets/dialogs/dialog_header_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/widget_support.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

DialogHeaderWidget::DialogHeaderWidget(const QString& title, bool showClose, QWidget* parent) : QWidget(parent) {
    setFixedHeight(56);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 0, 16, 0);
    layout->addWidget(new StyledLabel(title, TextStyles::textStyles(AppTheme::current()).cardTitle), 1);
    // Without a close button closeIcon_ stays null, so closeIcon() can return null.
    if (showClose) {
        auto* close = new QToolButton;
        close->setIcon(QIcon(AppAssets::svgPixmap(AppAssets::icClose, QSize(24, 24), Qt::black, devicePixelRatioF())));
        close->setIconSize(QSize(24, 24));
        close->setAutoRaise(true);
        close->setCursor(Qt::PointingHandCursor);
        close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 4px; }"));
        connect(close, &QToolButton::clicked, this, [this] { popNearestRoute(this); });
        closeIcon_ = close;
        layout->addWidget(close);
    }
}

void DialogHeaderWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const qreal r = 24;
    // Drawn as a path because drawRoundedRect would round all four corners. Arc angles run
    // counterclockwise from three o'clock: the first arc goes from 180 at the left edge to 90 at
    // the top, in a 48-pixel square since r is 24, and the second from 90 at the top to 0 at the
    // right edge.
    QPainterPath path;
    path.moveTo(box.left(), box.bottom());
    path.lineTo(box.left(), box.top() + r);
    path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(box.right() - r, box.top());
    path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(box.right(), box.bottom());
    path.closeSubpath();
    painter.fillPath(path, AppTheme::current().appExtension.secondary);
}

}  // namespace pos
