#include "presentation/pages/check_out/cart/cart_data_source.h"

#include <stdexcept>
#include <utility>

#include "application/sale/coupon_service.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/pricing/cart_item_price.h"
#include "domain/pricing/money_rounding.h"
#include "domain/utils/currency.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"

namespace pos {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

QColor red() { return AppColors::color(AppColors::red); }

// The default cell's style: the grid's own.
TextStyle cellStyle() { return AppTheme::current().dataGridExtension.pagerItemTextStyle; }

// A fixed list loads nothing; a job reaching it is refused.
class NoRowSource final : public TableWorker {
public:
    void run(std::function<void()>, std::function<void()>, std::function<void(std::exception_ptr)> failed) override {
        failed(std::make_exception_ptr(std::logic_error("the cart table asks no row source")));
    }
};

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

CartDataSource::CartDataSource(std::shared_ptr<CartTableManager> manager)
    : BaseTableDataSource(BasicQuery(), manager, std::make_shared<NoRowSource>()), cartManager_(std::move(manager)) {
    // Called at once with the rows there are: this class's own notify, also during construction.
    rowsSubscription_ = cartManager_->dataStream([this](const Cart&) { CartDataSource::notify(); });
}

void CartDataSource::notify() {
    // The cells are worked out again for the new rows, when they are drawn.
    cells_.assign(cartManager_->data().size(), {});
    BaseTableDataSource::notify();
}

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
            const GridCell missing{key, Json()};
            built.push_back(buildRowCell(cellContent(row, cell ? *cell : missing)));
        }
    }
    return built[static_cast<std::size_t>(column)];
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
