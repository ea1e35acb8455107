#pragma once

#include <memory>

#include <QPixmap>
#include <QStyledItemDelegate>

namespace pos {

class CartDataSource;

// Draws the cells of the cart table from what its data source says each
// shows: the row's colour, one or two lines of text (struck through where
// the price was changed), the "オ" badge and the bin.
class CartRowCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int horizontalPadding = 4;

    CartRowCell(std::shared_ptr<CartDataSource> source, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QPixmap& bin(int side, qreal pixelRatio) const;

    std::shared_ptr<CartDataSource> source_;
    // The bin drawn once per size, not on every paint.
    mutable QPixmap bin_;
};

}  // namespace pos
