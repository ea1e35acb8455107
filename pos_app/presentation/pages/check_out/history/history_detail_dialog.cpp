/*
 * Shows one past sale in a modal dialog, with its member, its sold rows and its totals, and can
 * print its receipt again. The constructor builds the title and a body of fixed size, then listens
 * to the cubit and starts the read; each state that arrives empties the body and fills it anew
 * with a spinner, a failure with Retry, or the loaded view. The two data sources put their own
 * widgets over the grid's cells, chosen by column name. The widget pointers kept as members belong
 * to the body on display and are reset each time it is emptied.
 */
#include "presentation/pages/check_out/history/history_detail_dialog.h"

#include <algorithm>
#include <utility>

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "application/sale/order_detail_cells.h"
#include "application/tables/base_table_data_source.h"
#include "application/tables/simple_table_manager.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/widget_support.h"
#include "domain/core/basic_query.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "presentation/shared_feature/look_ups/look_up_scope.h"
#include "presentation/shared_feature/table2/base_data_grid.h"
#include "presentation/shared_feature/table2/row_cell_builder.h"
#include "presentation/shared_feature/table2/simple_data_table.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr double kFontSize = 12;

QColor red() { return AppColors::color(AppColors::red); }
// Read from the current theme at each call, so nothing is kept from an earlier theme.
TextStyle cellStyle() { return AppTheme::current().dataGridExtension.pagerItemTextStyle; }

// The minimum width of 1 lets a layout squeeze the label below the width of its text, so long
// values can't push a column wider. The label has no parent until the caller puts it in a layout.
StyledLabel* label(const QString& value, const TextStyle& style, Qt::Alignment alignment = Qt::AlignCenter) {
    auto* shown = new StyledLabel(value, style);
    shown->setAlignment(alignment);
    shown->setMinimumWidth(1);
    return shown;
}

// Opaque inside the cell's grid lines, which stay visible: it hides the
// grid's own text of the cell.
QWidget* inCell(QWidget* content) {
    auto* box = new QWidget;
    // Without this the palette's white window colour would not be painted, and the grid's text
    // would show through.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    box->setPalette(palette);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(4, 0, 4, 0);
    inner->setSpacing(0);
    inner->addWidget(content);
    auto* cell = new QWidget;
    auto* layout = new QVBoxLayout(cell);
    // The free pixel at the right and at the bottom is where the grid lines stay uncovered; the
    // box fills the rest.
    layout->setContentsMargins(0, 0, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(box);
    return cell;
}
QWidget* textCell(const QString& value, const TextStyle& style = cellStyle()) {
    auto* shown = label(value, style);
    shown->setWordWrap(true);
    return inCell(shown);
}

// Lines stacked in one cell.
QWidget* linesCell(const std::vector<QWidget*>& lines) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Equal stretches above and below keep the lines together in the middle of the cell's height.
    layout->addStretch(1);
    for (QWidget* line : lines) layout->addWidget(line);
    layout->addStretch(1);
    return inCell(box);
}

DataGridOptions gridOptions(int headerHeight, int rowHeight) {
    DataGridOptions options;
    options.headerRowHeight = headerHeight;
    options.rowHeight = rowHeight;
    options.headerGridLines = GridLines::both;
    return options;
}

using CustomerRow = std::shared_ptr<const CustomerTableData>;

// The member's one row.
class CustomerInfoDataSource final : public CellBuildingDataSource<BaseTableDataSource<CustomerRow, BasicQuery>> {
public:
    using CellBuildingDataSource::CellBuildingDataSource;

    // Picks the widget by the column keys that buildMemberTable() declares, so a key renamed there
    // must be renamed here too. A key that matches none of the branches gets the member's code,
    // which is how the "code" column is served.
    QWidget* buildRowCell(const CellContentBuilderObject<CustomerRow>& content) override {
        const CustomerTableData& member = *content.row;
        const std::string& key = content.cell.columnName;
        const TextStyle style = cellStyle();
        if (key == "name") return textCell(text(member.name), style.withSize(2 * kFontSize));
        if (key == "detail") {
            const S& s = S::current();
            std::vector<QWidget*> lines;
            const std::pair<std::string, std::string> entries[] = {
                {s.check_out_history_order_detail_customer_info_detail_phone(), member.phone},
                {s.check_out_history_order_detail_customer_info_detail_email(), member.email},
                {s.check_out_history_order_detail_customer_info_detail_gender(), member.gender}};
            for (const auto& [name, value] : entries) {
                auto* line = new QWidget;
                auto* row = new QHBoxLayout(line);
                row->setContentsMargins(0, 0, 0, 0);
                row->addWidget(label(text(name), style.withSize(kFontSize), Qt::AlignLeft | Qt::AlignVCenter));
                // Pushes the name to the left edge and the value to the right one.
                row->addStretch(1);
                row->addWidget(label(text(value), style.withSize(kFontSize), Qt::AlignRight | Qt::AlignVCenter));
                lines.push_back(line);
            }
            return linesCell(lines);
        }
        if (key == "rank") {
            const TextStyle rankStyle = style.withSize(1.2 * kFontSize);
            return linesCell(
                {label(text(member.memberType), rankStyle),
                 label(text(S::current().check_out_history_order_detail_customer_info_rank_value_rank(member.rank)),
                       rankStyle)});
        }
        return textCell(text(member.code), style);
    }
};

// A sold row with every cell of the table, so that each cell is asked for
// (a cart row names only some of them).
struct SoldRow {
    CartItem item;
    Cart sale;  // the rows as paid, which a coupon's yen is read from

    int64_t id() const { return item->id(); }
    // The keys are the column names of buildItemTable(). A coupon row takes its name and code from
    // the coupon; the product is asked for its code only when the row is no coupon. The bill is
    // the one cell worked out from the whole sale as well as from the row.
    Json getRows() const {
        const CartItemEntity& row = *item;
        const CouponCartItem* coupon = row.asCouponCartItem();
        Json cells = Json::object();
        cells["name"] = coupon ? coupon->coupon()->name() : row.name();
        cells["code"] = coupon ? coupon->coupon()->code() : row.product()->code();
        cells["price"] = OrderDetailCells::price(row).listPrice;
        cells["tax"] = OrderDetailCells::tax(row);
        cells["quantity"] = row.quantity();
        cells["discount"] = OrderDetailCells::discount(row);
        cells["bill"] = OrderDetailCells::bill(row, sale);
        return cells;
    }
};
using SoldRowPtr = std::shared_ptr<const SoldRow>;

// The sold rows: a coupon row has no price and no tax; discounts and a coupon's bill are in red.
class CartItemDataSource final : public CellBuildingDataSource<BaseTableDataSource<SoldRowPtr, BasicQuery>> {
public:
    using CellBuildingDataSource::CellBuildingDataSource;

    // Price and quantity are read from the cart row itself, as they need more than one text or a
    // number; the other columns show the string that getRows() put in the cell. The last line
    // serves "name" and "code".
    QWidget* buildRowCell(const CellContentBuilderObject<SoldRowPtr>& content) override {
        const CartItemEntity& row = *content.row->item;
        const bool coupon = row.isCoupon();
        const std::string& key = content.cell.columnName;
        const Json& value = content.cell.value;
        const TextStyle style = cellStyle();
        const TextStyle larger = style.withSize(1.2 * kFontSize);
        if (key == "price") {
            const auto price = OrderDetailCells::price(row);
            // Leaves a coupon's price cell blank, over whatever list price the grid holds for it.
            if (coupon) return textCell(QString());
            // With no separate selling price the list price stands alone at size 12. Otherwise it
            // is struck out, and the price sold at stands below it in red at 1.2 * 12 = 14.4.
            if (!price.soldAt) return textCell(text(price.listPrice), style.withSize(kFontSize));
            auto* list = label(text(price.listPrice), style.withSize(kFontSize));
            QFont struck = list->font();
            struck.setStrikeOut(true);
            list->setFont(struck);
            return linesCell({list, label(text(*price.soldAt), larger.withColor(red()))});
        }
        if (key == "quantity") return textCell(QString::number(row.quantity()), style);
        // A value that is not a string becomes an empty text; get<std::string>() would throw on
        // it.
        const QString shown = value.is_string() ? text(value.get<std::string>()) : QString();
        if (key == "tax") return textCell(shown, larger);
        if (key == "discount") return textCell(shown, larger.withColor(red()));
        if (key == "bill") return textCell(shown, coupon ? larger.withColor(red()) : larger);
        return textCell(shown, style);
    }
};

}  // namespace

// The steps depend on their order: the sizes come first because the tables are measured from them,
// and the body and its layout must exist before the first render(). The parameters member and
// order are moved from here, so the rest of the constructor uses member_ and order_.
HistoryDetailDialog::HistoryDetailDialog(QWidget* context, std::shared_ptr<const CustomerDto> member, OrderDto order,
                                         const LookUpScope& scope)
    : ModalDialog(context),
      scope_(std::make_shared<const LookUpScope>(scope)),
      member_(std::move(member)),
      order_(std::move(order)) {
    setObjectName(QStringLiteral("HistoryDetailDialog"));
    panel()->setCornerRadius(0);
    panel()->setOutline(Qt::white);
    const QSizeF reference = DynamicSize::dynamicSize(hostSize().height()).checkOutDialog;
    // The theme's size is capped to leave at least 40 pixels of the host's width and 120 of its
    // height free. In a host of 1024 x 768 the body is at most 984 x 648.
    const int width = std::min(qRound(reference.width()), hostSize().width() - 40);
    const int height = std::min(qRound(reference.height()), hostSize().height() - 120);
    // One twelfth of the body's height, but never under 24: a height of 600 gives rows of 50, and
    // any height below 288 gives 24. The tables, the totals and the margins are all measured in
    // this unit.
    rowHeight_ = std::max(24, height / 12);
    // The width left between the side margins that loadedView() sets, which are the same
    // rowHeight_ / 8. With rows of 50 the margin is 50 / 8 = 6 in whole numbers, so a body 984
    // wide leaves 972. Change both places together.
    bodyWidth_ = width - 2 * (rowHeight_ / 8);

    auto* title = new QWidget;
    title->setObjectName(QStringLiteral("historyDetailTitle"));
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, AppColors::color(AppColors::primary));
    title->setPalette(palette);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(16, 8, 16, 8);
    titleLayout->addWidget(label(
        text(S::current().check_out_history_order_detail_title()),
        FontWeights::bold(TextStyles::textStyles(AppTheme::current()).titleLarge).withSize(40).withColor(Qt::white)));

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("historyDetailBody"));
    body_->setFixedSize(width, height);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);

    QVBoxLayout* layout = panelLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(body_);

    cubit_ = std::make_unique<HistoryDetailCubit>(scope.orderDetails, order_, member_, scope.callsFor(this));
    // Listening starts before init(), so a state sent during init() is not missed. The render()
    // after it draws the state the cubit is in by then, so the body is filled even if nothing was
    // sent; drawing the same state twice does no harm, as each render() starts from an empty body.
    listening_ = cubit_->listen([this](const HistoryDetailState& state) { render(state); });
    cubit_->init();
    render(cubit_->state());
}

// The listener holds a plain pointer to the dialog, so it is cancelled while the dialog's members
// still exist.
HistoryDetailDialog::~HistoryDetailDialog() { listening_.cancel(); }

HistoryDetailDialog* HistoryDetailDialog::open(QWidget* context, std::shared_ptr<const CustomerDto> member,
                                               OrderDto order, const LookUpScope& scope) {
    auto* dialog = new HistoryDetailDialog(context, std::move(member), std::move(order), scope);
    dialog->openWith();
    return dialog;
}

// Empties the body for the next state. takeAt() hands over the layout item but leaves its widget a
// child of body_, so the two are disposed of separately.
void HistoryDetailDialog::clearBody() {
    while (QLayoutItem* item = bodyLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once so that it doesn't show beside the new content, but deleted only
            // later: Retry's own press can lead here through init() and render(), and the button
            // must outlive its handler.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // These point into the widgets just given up, and would dangle once the event loop deletes
    // them.
    spinner_ = nullptr;
    failureText_ = nullptr;
    retry_ = nullptr;
    memberTable_ = nullptr;
    itemTable_ = nullptr;
    std::fill(std::begin(totals_), std::end(totals_), nullptr);
    close_ = nullptr;
    print_ = nullptr;
}

// Builds the body from the state alone and keeps nothing of the previous one. The initial state is
// drawn as loading, so the dialog shows a spinner even before the read has begun.
void HistoryDetailDialog::render(const HistoryDetailState& state) {
    clearBody();
    if (std::holds_alternative<HistoryDetailLoading>(state) || std::holds_alternative<HistoryDetailInitial>(state)) {
        spinner_ = new ProgressSpinner;
        bodyLayout_->addWidget(spinner_, 1, Qt::AlignCenter);
        return;
    }
    if (const auto* failed = std::get_if<HistoryDetailFailure>(&state)) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->addStretch(1);
        failureText_ = label(text(failed->outcome.failure), TextStyles::textStyles(AppTheme::current()).bodyLarge);
        failureText_->setWordWrap(true);
        column->addWidget(failureText_);
        column->addSpacing(16);
        CustomButtonParams retry;
        retry.label = text(S::current().retry());
        retry.backgroundColor = AppColors::color(AppColors::primary);
        retry.foregroundColor = Qt::white;
        retry.borderRadius = 8;
        // Reads the sale again; the state that follows replaces this box, Retry included.
        retry.onPressed = [this] { cubit_->init(); };
        retry_ = new CustomButton(std::move(retry));
        column->addWidget(retry_, 0, Qt::AlignHCenter);
        column->addStretch(1);
        bodyLayout_->addWidget(box, 1);
        return;
    }
    // The other states have returned above, so the loaded one is left. A state added to the
    // variant needs its own branch before this line, or std::get throws.
    bodyLayout_->addWidget(loadedView(std::get<HistoryDetailLoaded>(state)), 1);
}

// Puts together the member's table, the sold rows and the totals in one scrolling column, with the
// buttons outside it. It sets memberTable_ and itemTable_ here, and totals_, close_ and print_
// through the methods it calls.
QWidget* HistoryDetailDialog::loadedView(const HistoryDetailLoaded& loaded) {
    const int margin = rowHeight_ / 8;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(margin, 0, margin, 0);
    column->setSpacing(0);
    column->addSpacing(margin);
    memberTable_ = buildMemberTable(bodyWidth_);
    column->addWidget(memberTable_);
    column->addSpacing(margin);
    itemTable_ = buildItemTable(loaded, bodyWidth_);
    column->addWidget(itemTable_);
    column->addSpacing(margin);
    column->addWidget(buildTotals(loaded, bodyWidth_));
    column->addSpacing(margin);
    // Takes up the spare height of a short sale, so the tables stay at the top instead of
    // spreading apart.
    column->addStretch(1);

    auto* scroll = scrollingContent(content);
    scroll->setObjectName(QStringLiteral("historyDetailContent"));
    // The tables are exactly as wide as the space between the margins, so there is nothing to
    // reach sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The rows scroll; "Close" and "Print invoice" stay in reach below them.
    auto* view = new QWidget;
    auto* stacked = new QVBoxLayout(view);
    stacked->setContentsMargins(0, 0, 0, margin);
    stacked->setSpacing(margin);
    stacked->addWidget(scroll, 1);
    stacked->addWidget(buttonRow());
    return view;
}

QWidget* HistoryDetailDialog::buildMemberTable(int width) {
    const S& s = S::current();
    // The four columns take 2 + 2 + 3 + 2 = 9 parts and so fill the width: at 900 they are 200,
    // 200, 300 and 200. A changed share has to be made up by another column.
    const double ninth = width / 9.0;
    ColumnEntries columns = {
        {"code", ColumnConfig{s.check_out_history_order_detail_customer_info_code(), 2 * ninth, {}}},
        {"name", ColumnConfig{s.check_out_history_order_detail_customer_info_name(), 2 * ninth, {}}},
        {"detail", ColumnConfig{s.check_out_history_order_detail_customer_info_detail(), 3 * ninth, {}}},
        {"rank", ColumnConfig{s.check_out_history_order_detail_customer_info_rank(), 2 * ninth, {}}}};
    auto manager = std::make_shared<SimpleTableManager<CustomerRow, BasicQuery>>(
        std::move(columns),
        std::vector<CustomerRow>{std::make_shared<const CustomerTableData>(cubit_->customerViewData())});
    auto source = std::make_shared<CustomerInfoDataSource>(BasicQuery(), manager);
    auto* table = new SimpleDataTable(source, new BaseDataGrid(source, gridOptions(rowHeight_, 2 * rowHeight_)));
    table->setObjectName(QStringLiteral("_CustomerInfo"));
    // One header row and one data row of double height, which has room for the three stacked
    // detail lines.
    table->setFixedHeight(3 * rowHeight_);
    return table;
}

QWidget* HistoryDetailDialog::buildItemTable(const HistoryDetailLoaded& loaded, int width) {
    const S& s = S::current();
    // The column shares 3 + 1.5 + 1.25 + 1 + 0.75 + 1.25 + 1.25 add up to 10. At a width of 1000
    // the name gets 300, the quantity 75 and the bill 125.
    const double u = width / 10.0;
    ColumnEntries columns = {
        {"name", ColumnConfig{s.check_out_history_order_detail_cart_item_name(), 3 * u, {}}},
        {"code", ColumnConfig{s.check_out_history_order_detail_cart_item_code(), 1.5 * u, {}}},
        {"price", ColumnConfig{s.check_out_history_order_detail_cart_item_price(), 1.25 * u, {}}},
        {"tax", ColumnConfig{s.check_out_history_order_detail_total_tax(), u, {}}},
        {"quantity", ColumnConfig{s.check_out_history_order_detail_cart_item_quantity(), 0.75 * u, {}}},
        {"discount", ColumnConfig{s.check_out_history_order_detail_cart_item_discount(), 1.25 * u, {}}},
        {"bill", ColumnConfig{s.check_out_history_order_detail_cart_item_bill(), 1.25 * u, {}}}};
    // The first scanned first, each product followed by its coupons.
    std::vector<SoldRowPtr> shown;
    // Only the order of display is reversed; each row is given the sale's items in their stored
    // order to work out its bill from.
    for (auto row = loaded.items.rbegin(); row != loaded.items.rend(); ++row) {
        shown.push_back(std::make_shared<const SoldRow>(SoldRow{*row, loaded.items}));
    }
    // Counted before the list is moved into the manager, because the height below still needs the
    // number.
    const auto rows = static_cast<int>(shown.size());
    auto manager = std::make_shared<SimpleTableManager<SoldRowPtr, BasicQuery>>(std::move(columns), std::move(shown));
    auto source = std::make_shared<CartItemDataSource>(BasicQuery(), manager);
    auto* table = new SimpleDataTable(source, new BaseDataGrid(source, gridOptions(rowHeight_, rowHeight_)));
    table->setObjectName(QStringLiteral("_CartItemTable"));
    // Tall enough for the header and all rows, so the dialog's content scrolls and not the table
    // in it. Three rows of 50 give 4 * 50 + 2 = 202; a sale without rows shows the header alone,
    // at 52.
    table->setFixedHeight((rows + 1) * rowHeight_ + 2);
    return table;
}

// Builds the block of totals, a third of the given width and set to the right. The position of a
// row matters: its value label is kept in totals_ under the same index, and the taller line is
// found by the index paymentMethod, so rows can't be reordered here alone.
QWidget* HistoryDetailDialog::buildTotals(const HistoryDetailLoaded& loaded, int width) {
    const S& s = S::current();
    const OrderDto& order = loaded.order;
    // The formatter takes a double, which holds whole yen exactly up to 2^53.
    const auto money = [](int64_t yen) { return FormatMoney::formatMoney(static_cast<double>(yen)); };
    // The total bill is shown less the coupon discount, and the discount follows in a row of its
    // own: a bill of 1000 with a discount of 100 shows 900 and then 100. A missing payment method
    // name leaves its value blank, and missing current points count as 0.
    const std::pair<std::string, std::string> rows[kTotals] = {
        {s.check_out_cash_view_number_of_items(), std::to_string(cubit_->numberOfItems())},
        {s.check_out_history_order_detail_total_bill(), money(order.totalBill() - order.totalCouponDiscount())},
        {s.sale(), money(order.totalCouponDiscount())},
        {s.check_out_history_order_detail_total_tax(), FormatMoneyInt::formatMoney(loaded.totalTax)},
        {s.saleRegister_pay(), money(order.finalBill())},
        {s.check_out_history_order_detail_total_payment_method(), loaded.paymentMethod.nameRM.value_or("")},
        {s.check_out_history_order_detail_total_point(), money(order.returnPoint()) + "P"},
        {s.check_out_history_order_detail_total_point_used(), money(order.usedPoint()) + "P"},
        {s.check_out_history_order_detail_total_point_remaining(), money(order.currentPointRM.value_or(0)) + "P"},
    };
    auto* block = new QFrame;
    block->setObjectName(QStringLiteral("historyDetailTotals"));
    block->setFixedWidth(width / 3);
    // The selector names this one frame. A plain QFrame rule would also draw a border around the
    // separators and labels inside, which are QFrames too.
    block->setStyleSheet(QStringLiteral("QFrame#historyDetailTotals { border: 1px solid #C4C4C4; }"));
    auto* column = new QVBoxLayout(block);
    // Keeps the lines off the one-pixel border, which they would otherwise cover.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    const TextStyle style = TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(16);
    for (int i = 0; i < kTotals; ++i) {
        auto* line = new QWidget;
        // The payment method gets 32 pixels more than the other lines.
        line->setFixedHeight(i == paymentMethod ? rowHeight_ + 32 : rowHeight_);
        auto* halves = new QHBoxLayout(line);
        halves->setContentsMargins(0, 0, 0, 0);
        halves->setSpacing(0);
        auto* name = label(text(rows[i].first), style);
        name->setWordWrap(true);
        halves->addWidget(name, 1);
        auto* split = new QFrame;
        split->setFrameShape(QFrame::VLine);
        split->setStyleSheet(QStringLiteral("color: #C4C4C4;"));
        halves->addWidget(split);
        totals_[i] = label(text(rows[i].second), FontWeights::bold(style));
        halves->addWidget(totals_[i], 1);
        column->addWidget(line);
        // Rules stand only between lines; below the last one the block's border closes the list.
        if (i + 1 < kTotals) {
            auto* rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            rule->setStyleSheet(QStringLiteral("color: #C4C4C4;"));
            column->addWidget(rule);
        }
    }
    auto* right = new QWidget;
    auto* row = new QHBoxLayout(right);
    row->setContentsMargins(0, 0, 0, 0);
    // Takes the free width on the left, which pushes the block to the right edge.
    row->addStretch(1);
    row->addWidget(block);
    return right;
}

// Makes both buttons anew for each loaded view and keeps them in close_ and print_;
// setPrintEnabled() relies on the latter. Close ends the dialog with no result.
QWidget* HistoryDetailDialog::buttonRow() {
    const S& s = S::current();
    CustomButtonParams close;
    close.label = text(s.close());
    close.backgroundColor = AppColors::color(AppColors::button);
    close.foregroundColor = Qt::black;
    close.borderRadius = 8;
    close.onPressed = [this] { finish(std::nullopt); };
    close_ = new CustomButton(std::move(close));
    CustomButtonParams print;
    print.label = text(s.print_invoice());
    print.backgroundColor = AppColors::color(AppColors::primary);
    print.foregroundColor = Qt::white;
    print.borderRadius = 8;
    print.onPressed = [this] { reprint(); };
    print_ = new CustomButton(std::move(print));
    return new DialogButtonRow(close_, print_);
}

void HistoryDetailDialog::reprint() {
    // The order as the history gave it: the printing reads the stored sale again.
    if (!scope_->printing) {
        // Without printing the press leaves only this log entry. The button stays enabled, since
        // printing_ has not been set yet.
        debugLog()->error("order {}: no receipt printing to reprint with", order_.codeRM.value_or(""));
        return;
    }
    if (printing_) return;
    // Busy from the press until the printer has the job or a dialog said why
    // not: a second tap prints no second receipt.
    printing_ = true;
    setPrintEnabled(false);
    // The dialog may be closed and deleted before the printing reports back. The guarded pointer
    // is then null and the callback does nothing, where a captured this would dangle.
    QPointer<HistoryDetailDialog> self(this);
    // The result itself is not looked at: whether the receipt was printed or not, the button is
    // freed for another try.
    scope_->printing->printInvoice(this, order_, [self](PrintResult) {
        if (!self) return;
        self->printing_ = false;
        self->setPrintEnabled(true);
    });
}

// Changes a copy of the button's present parameters and sets it back, so the label, the colours
// and the press handler stay as buttonRow() made them. It needs print_, so call it only while the
// loaded view is shown.
void HistoryDetailDialog::setPrintEnabled(bool enabled) {
    CustomButtonParams params = print_->params();
    params.enabled = enabled;
    print_->setParams(std::move(params));
}

}  // namespace pos
