#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "application/tables/base_table_data_source.h"
#include "application/tables/cell_content_builder_object.h"
#include "domain/core/basic_query.h"
#include "domain/entities/cart_item_entity.h"
#include "platform/subscription.h"
#include "presentation/pages/check_out/cart/cart_table_manager.h"
#include "utils/theme/text_style.h"

namespace pos {

// One line of text in a cart cell.
struct CartCellLine {
    QString text;
    TextStyle style;
    bool struckOut = false;

    bool operator==(const CartCellLine&) const = default;
};

// What one cell of the cart table shows: its lines top to bottom, where they
// stand, and the self-medication badge after the text or the bin.
struct CartCellView {
    std::vector<CartCellLine> lines;
    Qt::Alignment alignment = Qt::AlignCenter;
    bool selfMedicationBadge = false;
    bool bin = false;

    // The lines joined by "\n", for the tests and the debug log.
    QString text() const;
};

// The cart table's data source: the grid rows of the manager's rows and what
// each of their cells shows. Each list the manager publishes is set beside
// the one shown: the rows that show the same as before stay as they are (a
// scan adds one row on top and changes nothing under it), only the run of
// rows between them is built again; a list with no row in common with the
// one shown replaces it whole. The cells of a row are worked out when the row
// is first drawn and kept until the row changes, so a repaint computes
// nothing and only the rows in view are ever worked out.
class CartDataSource final : public BaseTableDataSource<CartItem, BasicQuery> {
public:
    // Red 0xFFDC333C at half opacity.
    static QColor selectionColor();

    // The cart is a fixed list: its source never asks a row source for rows,
    // so it runs nothing off the UI thread.
    explicit CartDataSource(std::shared_ptr<CartTableManager> manager);

    CartTableManager& cartManager() { return *cartManager_; }
    const CartTableManager& cartManager() const { return *cartManager_; }

    void notify() override;

    // The size unit the name and price texts scale with (the cart view's width / 80).
    void setSizeUnit(double unit);
    double sizeUnit() const { return sizeUnit_; }

    // The cell of a product row or a coupon row at the content's position.
    CartCellView buildRowCell(const CellContentBuilderObject<CartItem>& content) const;
    // The cells of a made-up product row, in the columns' order, drawn by no
    // table: it uses every font and glyph kind a product row does (kana,
    // kanji, digits, the badge, the bin).
    std::vector<CartCellView> standInCells() const;
    // The cell in `column` of the grid row at `row`, worked out once per list of rows.
    const CartCellView& cellView(int row, int column);
    // Selected: the selection colour; else white for a negotiated-price row,
    // none (the table shows through) for the others.
    QColor rowColor(int row) const;

    // The record shown at `row`; null outside the rows.
    CartItem rowAt(int row) const;

private:
    CartCellView productCell(const CellContentBuilderObject<CartItem>& content) const;
    CartCellView couponCell(const CellContentBuilderObject<CartItem>& content) const;
    CartCellView priceCell(const CartItemEntity& row) const;

    // A row as shown: its record and what its cells take from the rest of
    // the cart (its number is its place).
    struct ShownRow {
        CartItem record;
        bool negotiatedPrice = false;
        int64_t couponValue = 0;
    };
    // The same values, wherever the rows stand (a row's id is its place).
    static bool sameValues(const CartItemEntity& a, const CartItemEntity& b);
    std::vector<ShownRow> shownRowsOf(const Cart& rows) const;
    // The grid rows of the records [first, end).
    std::vector<GridRow> gridRows(std::size_t first, std::size_t end) const;
    // The run of rows [first, before - last) of the list shown is now [first, after - last).
    void replaceRun(int first, int last, int before, int after);

    std::shared_ptr<CartTableManager> cartManager_;
    std::vector<ShownRow> shown_;
    Subscription rowsSubscription_;
    double sizeUnit_ = 10;
    // Per grid row, its cells in column order, once worked out.
    std::vector<std::vector<CartCellView>> cells_;
};

}  // namespace pos
