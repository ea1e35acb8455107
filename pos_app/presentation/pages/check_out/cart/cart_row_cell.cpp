#include "presentation/pages/check_out/cart/cart_row_cell.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontMetrics>
#include <QPainter>

#include "design_system_widgets/app_assets.h"
#include "presentation/pages/check_out/cart/cart_data_source.h"
#include "utils/theme/app_theme.h"

namespace pos {
namespace {

QFont fontOf(const CartCellLine& line) {
    QFont font = line.style.font();
    font.setStrikeOut(line.struckOut);
    return font;
}

}  // namespace

CartRowCell::CartRowCell(std::shared_ptr<CartDataSource> source, QObject* parent)
    : QStyledItemDelegate(parent), source_(std::move(source)) {}

const QPixmap& CartRowCell::bin(int side, qreal pixelRatio) const {
    const int wanted = static_cast<int>(std::lround(side * pixelRatio));
    if (bin_.isNull() || bin_.width() != wanted) {
        bin_ = AppAssets::svgPixmap(QString::fromLatin1(AppAssets::icBin), QSize(side, side), QColor(), pixelRatio);
    }
    return bin_;
}

void CartRowCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QColor background = source_->rowColor(index.row());
    if (background.alpha() > 0) painter->fillRect(option.rect, background);
    const CartCellView& cell = source_->cellView(index.row(), index.column());
    const QRect area = option.rect.adjusted(horizontalPadding, 0, -horizontalPadding, 0);

    if (cell.bin) {
        const int side = std::max(8, std::min(area.width(), option.rect.height()) * 3 / 5);
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QRect place(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
        painter->drawPixmap(place, bin(side, ratio));
        return;
    }
    if (cell.lines.empty()) return;

    painter->save();
    int height = 0;
    for (const auto& line : cell.lines) height += QFontMetrics(fontOf(line)).height();
    int top = area.top() + (area.height() - height) / 2;
    const double unit = source_->sizeUnit();
    const int badgeSide = cell.selfMedicationBadge ? static_cast<int>(std::lround(1.5 * unit)) : 0;
    const int badgeGap = badgeSide > 0 ? 4 : 0;
    for (const auto& line : cell.lines) {
        const QFont font = fontOf(line);
        const QFontMetrics metrics(font);
        const int lineHeight = metrics.height();
        QRect lineArea(area.left(), top, area.width() - badgeSide - badgeGap, lineHeight);
        const QString shown = metrics.elidedText(line.text, Qt::ElideRight, lineArea.width());
        painter->setFont(font);
        painter->setPen(line.style.colorOr(Qt::black));
        painter->drawText(lineArea, static_cast<int>(cell.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                          shown);
        if (badgeSide > 0) {
            // The badge follows the name.
            const int textRight =
                cell.alignment & Qt::AlignLeft ? lineArea.left() + metrics.horizontalAdvance(shown) : lineArea.right();
            const QRect badge(textRight + badgeGap, lineArea.center().y() - badgeSide / 2, badgeSide, badgeSide);
            painter->fillRect(badge, AppTheme::current().appExtension.primary);
            TextStyle letterStyle = FontWeights::bold(line.style.withSize(0.96 * unit));
            letterStyle.letterSpacing = 0;
            painter->setFont(letterStyle.font());
            painter->setPen(Qt::white);
            painter->drawText(badge, Qt::AlignCenter, QStringLiteral("オ"));
        }
        top += lineHeight;
    }
    painter->restore();
}

}  // namespace pos
