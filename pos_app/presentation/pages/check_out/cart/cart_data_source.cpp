/*
 * Feeds the cart table: it turns the cart's records into grid rows and builds the styled content
 * of their cells. A change in the cart reaches notify(), which compares the new rows with those
 * last shown and splices only the run that differs, or starts the table again when nothing
 * matches. Three lists run parallel by row position and have to change together: shown_ for the
 * comparison, cells_ for the built cells, and the base's rows. An empty entry in cells_ means not
 * built yet; cellView() fills it on demand.
 */
#include "presentation/pages/check_out/cart/cart_data_source.h"

#include <algorithm>
#include <utility>

#include "application/sale/coupon_service.h"
#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/pricing/cart_item_price.h"
#include "domain/pricing/money_rounding.h"
#include "domain/utils/currency.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"

namespace pos {
namespace {

QColor red() { return AppColors::color(AppColors::red); }

// The default cell's style: the grid's own.
TextStyle cellStyle() { return AppTheme::current().dataGridExtension.pagerItemTextStyle; }

bool isNegotiated(const CartItemEntity& row) {
    return row.kind() == CartItemKind::strategy || row.kind() == CartItemKind::orderDetailStrategy;
}

CartCellView oneLine(QString value, TextStyle style, Qt::Alignment alignment = Qt::AlignCenter) {
    CartCellView cell;
    cell.lines.push_back(CartCellLine{std::move(value), std::move(style), false});
    cell.alignment = alignment;
    return cell;
}

}  // namespace

QString CartCellView::text() const {
    QStringList texts;
    for (const auto& line : lines) texts << line.text;
    return texts.join(QLatin1Char('\n'));
}

QColor CartDataSource::selectionColor() { return AppColors::withOpacity(AppColors::red, 0.5); }

// The base is initialised before the member, so it takes its copy of the pointer before the move
// empties it.
CartDataSource::CartDataSource(std::shared_ptr<CartTableManager> manager)
    : BaseTableDataSource(BasicQuery(), manager), cartManager_(std::move(manager)) {
    shown_ = shownRowsOf(cartManager_->data());
    cells_.assign(shown_.size(), {});
    setRows(gridRows(0, shown_.size()), GridChange::replaced);
    // Called at once with the rows there are, which changes nothing: this
    // class's own notify, also during construction.
    rowsSubscription_ = cartManager_->dataStream([this](const Cart&) { CartDataSource::notify(); });
}

// Decides whether a shown row can stay after a change in the cart. It covers the row's own values
// only; what a row takes from the rows around it, the negotiated price and the coupon value, is
// compared separately in notify().
bool CartDataSource::sameValues(const CartItemEntity& a, const CartItemEntity& b) {
    if (&a == &b) return true;
    if (a.kind() != b.kind() || a.quantity() != b.quantity()) return false;
    // The objects a row shows are shared by its copies and never change; a
    // coupon row shows its coupon, not the product it stands in for.
    const CouponCartItem* couponA = a.asCouponCartItem();
    const CouponCartItem* couponB = b.asCouponCartItem();
    if (couponA || couponB) return couponA && couponB && couponA->coupon() == couponB->coupon();
    return a.product() == b.product() && a.staffDiscount() == b.staffDiscount() && a.orderUuid() == b.orderUuid() &&
           a.strategyProduct() == b.strategyProduct();
}

std::vector<CartDataSource::ShownRow> CartDataSource::shownRowsOf(const Cart& rows) const {
    // Only a member's negotiated row changes how the other rows of its product show their price.
    const bool negotiated =
        std::any_of(rows.begin(), rows.end(), [](const CartItem& row) { return row->strategyProduct() != nullptr; });
    std::vector<ShownRow> shown;
    shown.reserve(rows.size());
    for (const CartItem& row : rows) {
        ShownRow one{row};
        if (row->isCoupon()) {
            one.couponValue = CouponService::getDiscountValueWithCouponCartItem2(*row, rows);
        } else if (negotiated) {
            one.negotiatedPrice = !CartItemPrice::getAllStrategyCartItemByProductItemInCart(rows, *row).empty();
        }
        shown.push_back(std::move(one));
    }
    return shown;
}

// With rows C, B, A and a new D on top, first is 0 and last is 3: one row is inserted at 0, and
// the others keep their cells and their numbers 3, 2, 1. If only B's quantity changes, first and
// last are both 1 and the single row at 1 is replaced.
void CartDataSource::notify() {
    std::vector<ShownRow> previous = std::exchange(shown_, shownRowsOf(cartManager_->data()));
    const int before = static_cast<int>(previous.size());
    const int after = static_cast<int>(shown_.size());
    const auto same = [&](int was, int is) {
        return sameValues(*previous[static_cast<std::size_t>(was)].record,
                          *shown_[static_cast<std::size_t>(is)].record);
    };
    int first = 0;
    while (first < before && first < after && same(first, first)) ++first;
    // Counts equal rows from the bottom but stops short of those already matched from the top, so
    // no row is counted twice: going from A, A to a single A gives first 1 and last 0.
    int last = 0;
    while (last < before - first && last < after - first && same(before - 1 - last, after - 1 - last)) ++last;
    // Has to be tested before first is set back to 0 below, or a mere change in the row count
    // could pass for another cart. A table that was empty goes on to the splice, which inserts the
    // new rows.
    if (first + last == 0 && before > 0) {
        // Another cart (held, brought back, a new sale): the table starts again.
        cells_.assign(shown_.size(), {});
        setRows(gridRows(0, shown_.size()), GridChange::replaced);
        manager().onNotify();
        return;
    }
    // A row's number counts the rows under it: with more or fewer rows, the
    // rows above the run show other numbers.
    if (before != after) first = 0;
    // Removing B from C, B, A gives first 1, set back to 0, and last 1: the two upper rows are
    // replaced by one, because C's number drops from 3 to 2. When no row differs, neither test
    // holds and nothing is spliced.
    if (first < after - last || first < before - last) replaceRun(first, last, before, after);
    // A row kept where it was or moved down with the rest may still take
    // another price or discount from the rows around it.
    const auto recheck = [&](int was, int is) {
        const ShownRow& a = previous[static_cast<std::size_t>(was)];
        const ShownRow& b = shown_[static_cast<std::size_t>(is)];
        if (a.negotiatedPrice == b.negotiatedPrice && a.couponValue == b.couponValue) return;
        cells_[static_cast<std::size_t>(is)].clear();
        // The row's grid data is unchanged, so it is spliced in for itself; with its built cells
        // cleared, cellView() builds them again with the new price or discount.
        spliceRows(is, 1, {rows()[static_cast<std::size_t>(is)]});
    };
    for (int i = 0; i < first; ++i) recheck(i, i);
    for (int k = 1; k <= last; ++k) recheck(before - k, after - k);
    manager().onNotify();
}

std::vector<GridRow> CartDataSource::gridRows(std::size_t first, std::size_t end) const {
    const Cart& records = cartManager_->data();
    std::vector<GridRow> rows;
    rows.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) {
        rows.push_back(gridRowOf(tableCells(records[i])));
        // The number the row shows, which stays while rows come on top, not its place.
        for (GridCell& cell : rows.back().cells) {
            // In a cart of 5 rows, the row at place 1 shows 4 and the bottom row shows 1.
            if (cell.columnName == "index") cell.value = static_cast<int64_t>(records.size() - i);
        }
    }
    return rows;
}

void CartDataSource::replaceRun(int first, int last, int before, int after) {
    // The cells of the new run are worked out when they are drawn.
    cells_.erase(cells_.begin() + first, cells_.begin() + (before - last));
    // With first 0, last 1, before 3 and after 2, two entries are erased and one empty entry is
    // inserted. This comes before the splice, so cells_ already has its new length when the grid
    // rows change.
    cells_.insert(cells_.begin() + first, static_cast<std::size_t>(after - last - first), {});
    spliceRows(first, before - last - first,
               gridRows(static_cast<std::size_t>(first), static_cast<std::size_t>(after - last)));
}

// Font sizes are baked into the built cells, so a new unit empties each row's cells; the entries
// themselves stay, to keep matching the rows by position.
void CartDataSource::setSizeUnit(double unit) {
    if (unit == sizeUnit_) return;
    sizeUnit_ = unit;
    for (auto& row : cells_) row.clear();
}

CartItem CartDataSource::rowAt(int row) const {
    const Cart& rows = cartManager_->data();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return nullptr;
    return rows[static_cast<std::size_t>(row)];
}

QColor CartDataSource::rowColor(int row) const {
    const CartItem record = rowAt(row);
    if (!record) return {};
    if (cartManager_->isItemSelected(record)) return selectionColor();
    if (isNegotiated(*record)) return Qt::white;
    return Qt::transparent;
}

// Builds a whole row on the first request for one of its cells and returns a reference into
// cells_, valid only until that row is cleared or the list changes. Both lengths are checked
// because cells_ and rows() are updated one after the other. A place out of range gets a shared
// empty cell.
const CartCellView& CartDataSource::cellView(int row, int column) {
    static const CartCellView none;
    if (row < 0 || static_cast<std::size_t>(row) >= cells_.size() || row >= static_cast<int>(rows().size())) {
        return none;
    }
    const auto& columns = cartManager_->getColumnEntries();
    if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return none;
    auto& built = cells_[static_cast<std::size_t>(row)];
    if (built.empty()) {
        const GridRow& gridRow = rows()[static_cast<std::size_t>(row)];
        built.reserve(columns.size());
        for (const auto& [key, config] : columns) {
            const GridCell* cell = gridRow.cell(key);
            // A column the grid row lacks still gets a view, built from a null value, so that
            // views and columns keep the same index.
            const GridCell missing{key, Json()};
            built.push_back(buildRowCell(cellContent(row, cell ? *cell : missing)));
        }
    }
    return built[static_cast<std::size_t>(column)];
}

// Builds a made-up product row, with a mixed-script name and a ten-digit price, at the current
// size unit. It is neither added to the cart nor stored in cells_.
std::vector<CartCellView> CartDataSource::standInCells() const {
    auto product = std::make_shared<ProductDto>();
    product->name14RM = "あア亜 0123456789";
    product->priceRM = 1234567890;
    product->taxPercentageRM = 10;
    product->isPharmacyRM = true;
    const CartItem row = std::make_shared<const CartItemDto>(std::move(product), CartItemValues{});
    std::vector<CartCellView> cells;
    for (const auto& [key, config] : cartManager_->getColumnEntries()) {
        const GridCell cell{key, Json()};
        cells.push_back(productCell(CellContentBuilderObject<CartItem>{cell, 0, 1, row}));
    }
    return cells;
}

CartCellView CartDataSource::buildRowCell(const CellContentBuilderObject<CartItem>& content) const {
    return content.row->isCoupon() ? couponCell(content) : productCell(content);
}

CartCellView CartDataSource::productCell(const CellContentBuilderObject<CartItem>& content) const {
    const CartItemEntity& row = *content.row;
    const std::string& key = content.cell.columnName;
    if (key == "index") return oneLine(QString::number(content.rowCount - content.rowIndex), cellStyle());
    if (key == "name") {
        CartCellView cell = oneLine(text(row.name14()), FontWeights::medium(cellStyle().withSize(1.2 * sizeUnit_)),
                                    Qt::AlignLeft | Qt::AlignVCenter);
        cell.selfMedicationBadge = row.isPharmacy();
        return cell;
    }
    if (key == "tax") return oneLine(text(FormatTaxInt::formatTax(row.taxPercentage())), cellStyle());
    if (key == "price") return priceCell(row);
    if (key == "quantity") return oneLine(QString::number(row.quantity()), cellStyle());
    if (key == "total") {
        return oneLine(text(FormatMoney::formatMoney(CartItemPrice::getTotalBillNoTaxAndNoCouponDiscount(row))),
                       cellStyle());
    }
    if (key == "delete") {
        CartCellView cell;
        cell.bin = true;
        return cell;
    }
    return oneLine(text(cellText(content.cell.value)), cellStyle());
}

// The negotiated price is looked for first, so it takes precedence over a staff discount on the
// same row. With sizeUnit_ at 20, size is 30: the old price is drawn at 21 and the new one under
// it at 24. An unchanged price is a single line at 24.
CartCellView CartDataSource::priceCell(const CartItemEntity& row) const {
    const double size = 1.5 * sizeUnit_;
    const TextStyle smaller = cellStyle().withSize(0.7 * size);
    const TextStyle larger = cellStyle().withSize(0.8 * size);
    const TextStyle changed = FontWeights::semiBold(larger).withColor(red());
    CartCellView cell;
    // The member's negotiated price for this product is in the cart.
    if (!CartItemPrice::getAllStrategyCartItemByProductItemInCart(cartManager_->data(), row).empty()) {
        cell.lines.push_back(
            CartCellLine{text(FormatMoney::formatMoney(static_cast<double>(row.product()->price()))), smaller, true});
        cell.lines.push_back(CartCellLine{
            QStringLiteral("（契)") + text(FormatMoney::formatMoney(static_cast<double>(row.priceNoTax()))), changed,
            false});
        return cell;
    }
    // The cashier's price, lower or higher.
    if (row.staffDiscount()) {
        cell.lines.push_back(CartCellLine{text(FormatCurrency::formatCurrency(row.priceNoTax())), smaller, true});
        cell.lines.push_back(
            CartCellLine{text(FormatCurrency::formatCurrency(row.changedPriceBeforeTax())), changed, false});
        return cell;
    }
    return oneLine(text(FormatMoney::formatMoney(static_cast<double>(row.priceNoTax()))), larger);
}

CartCellView CartDataSource::couponCell(const CellContentBuilderObject<CartItem>& content) const {
    const CartItemEntity& row = *content.row;
    const CouponDto& coupon = *row.asCouponCartItem()->coupon();
    const std::string& key = content.cell.columnName;
    const TextStyle inRed = cellStyle().withColor(red());
    if (key == "index") return oneLine(QString::number(content.rowCount - content.rowIndex), cellStyle());
    if (key == "name") {
        return oneLine(text(coupon.name()), FontWeights::medium(inRed.withSize(1.2 * sizeUnit_)),
                       Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (key == "price") {
        // An amount takes precedence over a percentage. A percentage of 15 shows as "- 15%"; a
        // coupon with neither shows only the dash.
        QString face;
        if (const auto amount = coupon.amount()) {
            face = QString::number(MoneyRounding::halfUp(*amount));
        } else if (const auto percentage = coupon.percentage()) {
            face = QString::number(*percentage) + QLatin1Char('%');
        }
        return oneLine(QStringLiteral("- ") + face, inRed);
    }
    if (key == "quantity") return oneLine(QString::number(row.quantity()), cellStyle());
    if (key == "total") {
        // Depends on the whole cart, so it can change while the coupon row itself does not;
        // shownRowsOf() therefore keeps the same value for notify() to compare.
        const int64_t value = CouponService::getDiscountValueWithCouponCartItem2(row, cartManager_->data());
        return oneLine(QStringLiteral("- ") + QString::number(value), inRed);
    }
    if (key == "delete") {
        CartCellView cell;
        cell.bin = true;
        return cell;
    }
    // The framework's default cell with the row's own value ("-" for the tax).
    return oneLine(text(cellText(content.cell.value)), cellStyle());
}

}  // namespace pos
