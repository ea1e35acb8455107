#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStyledItemDelegate>

class QTextLayout;

namespace pos {

class CartDataSource;
struct CartCellView;

// Draws the cells of the cart table from what its data source says each
// shows: the row's colour, one or two lines of text (struck through where
// the price was changed), the "オ" badge and the bin.
class CartRowCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int horizontalPadding = 4;

    CartRowCell(std::shared_ptr<CartDataSource> source, QObject* parent = nullptr);
    ~CartRowCell() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Draws `cells`, one row's, on a picture that is thrown away, each cell
    // as wide as its entry in `widths` and `height` high: the fonts, glyphs
    // and bin a row needs are made then rather than at the first row a
    // cashier waits for.
    void warmUp(const std::vector<CartCellView>& cells, const std::vector<int>& widths, int height,
                qreal pixelRatio) const;

    // How many texts have been shaped so far: a repaint of the same rows shapes none.
    int shapedTexts() const { return shapedTexts_; }

private:
    // One line of a cell as drawn: the text cut to its width and laid out
    // once, so a paint only places its glyphs.
    struct ShapedLine;
    struct LineKey {
        QString text;
        QFont font;
        int width;
        // The kind of device drawn on: a widget, or a picture of it.
        int device;
        bool operator==(const LineKey&) const = default;
    };
    struct LineKeyHash {
        std::size_t operator()(const LineKey& key) const;
    };

    const QPixmap& bin(int side, qreal pixelRatio) const;
    void paintCell(QPainter* painter, const QRect& rect, const CartCellView& cell) const;
    static void drawLine(QPainter* painter, const QRect& rect, Qt::Alignment alignment, const ShapedLine& line);
    // The line as drawn with `font` in `width` on the painter's device; its
    // font and pen are left as they were.
    const ShapedLine& shaped(QPainter* painter, const QString& text, const QFont& font, int width) const;

    std::shared_ptr<CartDataSource> source_;
    // The bin drawn once per size, not on every paint.
    mutable QPixmap bin_;
    // The lines shaped so far, by text, font and width; a value that comes
    // back (a row moved down by a new one) is not shaped again.
    mutable std::unordered_map<LineKey, std::unique_ptr<ShapedLine>, LineKeyHash> lines_;
    mutable int shapedTexts_ = 0;
};

}  // namespace pos
