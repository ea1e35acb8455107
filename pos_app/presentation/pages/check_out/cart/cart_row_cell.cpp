#include "presentation/pages/check_out/cart/cart_row_cell.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontMetrics>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include "design_system_widgets/app_assets.h"
#include "presentation/pages/check_out/cart/cart_data_source.h"
#include "utils/theme/app_theme.h"

namespace pos {
namespace {

// Enough for every value of a full cart several times over; past it the
// lines are shaped afresh.
constexpr std::size_t kMostShapedLines = 4096;
// A width no text reaches: the badge's letter is never cut.
constexpr int kUncut = 0x01000000;

QFont fontOf(const CartCellLine& line) {
    QFont font = line.style.font();
    font.setStrikeOut(line.struckOut);
    return font;
}

}  // namespace

// Laid out as QPainter::drawText lays out one line of text in a rectangle,
// so the glyphs land where drawText put them.
struct CartRowCell::ShapedLine {
    QTextLayout layout;
    // The cut text, as QFontMetrics measures it.
    QString shown;
    int shownAdvance = 0;
    int lineHeight = 0;
    // As the text layout measures it.
    qreal advance = 0;
    qreal naturalWidth = 0;
    qreal height = 0;
};

std::size_t CartRowCell::LineKeyHash::operator()(const LineKey& key) const {
    return qHashMulti(0, key.text, key.font, key.width, key.device);
}

CartRowCell::CartRowCell(std::shared_ptr<CartDataSource> source, QObject* parent)
    : QStyledItemDelegate(parent), source_(std::move(source)) {}

CartRowCell::~CartRowCell() = default;

const QPixmap& CartRowCell::bin(int side, qreal pixelRatio) const {
    const int wanted = static_cast<int>(std::lround(side * pixelRatio));
    if (bin_.isNull() || bin_.width() != wanted) {
        bin_ = AppAssets::svgPixmap(QString::fromLatin1(AppAssets::icBin), QSize(side, side), QColor(), pixelRatio);
    }
    return bin_;
}

const CartRowCell::ShapedLine& CartRowCell::shaped(QPainter* painter, const QString& text, const QFont& font,
                                                   int width) const {
    LineKey key{text, font, width, painter->device() ? painter->device()->devType() : 0};
    if (const auto found = lines_.find(key); found != lines_.end()) return *found->second;
    // The font as the painter takes it for its device, as drawText would use it.
    painter->save();
    painter->setFont(font);
    const QFont painterFont = painter->font();
    painter->restore();
    ++shapedTexts_;
    auto line = std::make_unique<ShapedLine>();
    const QFontMetrics metrics(font);
    line->shown = metrics.elidedText(text, Qt::ElideRight, width);
    line->shownAdvance = metrics.horizontalAdvance(line->shown);
    line->lineHeight = metrics.height();
    line->layout.setText(line->shown);
    line->layout.setFont(painterFont);
    // The glyphs are kept after the layout, not shaped again at each draw.
    line->layout.setCacheEnabled(true);
    line->layout.beginLayout();
    QTextLine laid = line->layout.createLine();
    if (laid.isValid()) {
        laid.setLineWidth(kUncut);
        laid.setPosition(QPointF(0, 0));
        line->advance = laid.horizontalAdvance();
        line->naturalWidth = laid.naturalTextWidth();
        // Not QTextLine::height(), which rounds up: drawText centres the unrounded height.
        line->height = laid.ascent() + laid.descent();
    }
    line->layout.endLayout();
    return *lines_.emplace(std::move(key), std::move(line)).first->second;
}

void CartRowCell::drawLine(QPainter* painter, const QRect& rect, Qt::Alignment alignment, const ShapedLine& line) {
    if (line.shown.isEmpty()) return;
    // Where drawText places one line: centred or at either side, and centred
    // in height; clipped to its rectangle where it spills over.
    const QRectF box(rect);
    const auto offset = [&](qreal width) {
        if (alignment & Qt::AlignRight) return box.width() - width;
        if (alignment & Qt::AlignHCenter) return (box.width() - width) / 2;
        return qreal(0);
    };
    const qreal y = (box.height() - line.height) / 2;
    const QRectF bounds(box.x() + offset(line.naturalWidth), box.y() + y, line.naturalWidth, line.height);
    const bool clip = !painter->hasClipping() || !painter->clipBoundingRect().contains(bounds.toRect());
    if (clip) {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    line.layout.lineAt(0).draw(painter, QPointF(box.x() + offset(line.advance), box.y() + y));
    if (clip) painter->restore();
}

void CartRowCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QColor background = source_->rowColor(index.row());
    if (background.alpha() > 0) painter->fillRect(option.rect, background);
    paintCell(painter, option.rect, source_->cellView(index.row(), index.column()));
}

void CartRowCell::warmUp(const std::vector<CartCellView>& cells, const std::vector<int>& widths, int height,
                         qreal pixelRatio) const {
    int widest = 1;
    for (const int width : widths) widest = std::max(widest, width);
    QImage picture(QSize(widest, std::max(1, height)) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
        paintCell(&painter, QRect(0, 0, widths[i], height), cells[i]);
    }
}

void CartRowCell::paintCell(QPainter* painter, const QRect& rect, const CartCellView& cell) const {
    const QRect area = rect.adjusted(horizontalPadding, 0, -horizontalPadding, 0);

    if (cell.bin) {
        const int side = std::max(8, std::min(area.width(), rect.height()) * 3 / 5);
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QRect place(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
        painter->drawPixmap(place, bin(side, ratio));
        return;
    }
    if (cell.lines.empty()) return;
    // Emptied between cells only: a cell holds on to the lines it draws.
    if (lines_.size() >= kMostShapedLines) lines_.clear();

    painter->save();
    const double unit = source_->sizeUnit();
    const int badgeSide = cell.selfMedicationBadge ? static_cast<int>(std::lround(1.5 * unit)) : 0;
    const int badgeGap = badgeSide > 0 ? 4 : 0;
    const int width = area.width() - badgeSide - badgeGap;
    const Qt::Alignment horizontal = cell.alignment & Qt::AlignHorizontal_Mask;

    // At most two lines: a price and the price it replaces.
    const ShapedLine* shapedLines[2] = {};
    const std::size_t count = std::min(cell.lines.size(), std::size(shapedLines));
    int height = 0;
    for (std::size_t i = 0; i < count; ++i) {
        shapedLines[i] = &shaped(painter, cell.lines[i].text, fontOf(cell.lines[i]), width);
        height += shapedLines[i]->lineHeight;
    }
    int top = area.top() + (area.height() - height) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const CartCellLine& line = cell.lines[i];
        const ShapedLine& text = *shapedLines[i];
        const QRect lineArea(area.left(), top, width, text.lineHeight);
        painter->setPen(line.style.colorOr(Qt::black));
        drawLine(painter, lineArea, horizontal, text);
        if (badgeSide > 0) {
            // The badge follows the name.
            const int textRight =
                cell.alignment & Qt::AlignLeft ? lineArea.left() + text.shownAdvance : lineArea.right();
            const QRect badge(textRight + badgeGap, lineArea.center().y() - badgeSide / 2, badgeSide, badgeSide);
            painter->fillRect(badge, AppTheme::current().appExtension.primary);
            TextStyle letterStyle = FontWeights::bold(line.style.withSize(0.96 * unit));
            letterStyle.letterSpacing = 0;
            painter->setPen(Qt::white);
            drawLine(painter, badge, Qt::AlignHCenter,
                     shaped(painter, QStringLiteral("オ"), letterStyle.font(), kUncut));
        }
        top += text.lineHeight;
    }
    painter->restore();
}

}  // namespace pos
