/*
 * Shows one customer's debts and follows a DetailDebtorsCubit through its states. The constructor
 * subscribes, draws the current state and then asks for the history by the customer's codeRM. Each
 * state goes through render, which empties the body and fills it again with a message, a failure
 * text or a table, under a spinner layer while loading. The pointers close_, table_ and loading_
 * belong to the latest render only, so a widget taken from them must not be kept across a change
 * of state.
 */
#include "presentation/pages/enter_money/list_of_debtors_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "application/tables/base_table_data_source.h"
#include "application/tables/simple_table_manager.h"
#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/app_bar/app_bar_content.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/styled_label.h"
#include "generated/s.h"
#include "presentation/navigator/navigator.h"
#include "presentation/pages/store_operation/store_day_scope.h"
#include "presentation/shared_feature/table2/base_data_grid.h"
#include "presentation/shared_feature/table2/row_cell_builder.h"
#include "presentation/shared_feature/table2/simple_data_table.h"
#include "utils/qt_text.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Opaque, so that a cell drawn over the grid's own text hides it. The colour
// is the label's own style: the application's style sheet outranks a palette.
QLabel* centredText(const QString& value, const QColor& color = Qt::black) {
    auto* label = new QLabel(value);
    label->setAlignment(Qt::AlignCenter);
    // The name is in the form #rrggbb, so Qt::blue becomes #0000ff; an alpha value would be lost.
    label->setStyleSheet(QStringLiteral("QLabel { background: white; color: %1; }").arg(color.name()));
    return label;
}

// "Tel: 090…": the catalog's label already ends in its colon.
QString phoneLine(const QString& label, const QString& phone) {
    // 0xFF1A is the full-width colon of East Asian text. A label ending in either colon gets only
    // a space, while a bare "Tel" becomes "Tel: 090".
    const bool colon = label.endsWith(QLatin1Char(':')) || label.endsWith(QChar(0xFF1A));
    return label + (colon ? QStringLiteral(" ") : QStringLiteral(": ")) + phone;
}

using DebtManager = SimpleTableManager<DetailDebtDetailData, BasicQuery>;

// The "Detail" and "Pay" cells are fixed blue texts without an action; the
// others show the row's value.
class DetailDebtDataSource final
    : public CellBuildingDataSource<BaseTableDataSource<DetailDebtDetailData, BasicQuery>> {
public:
    using CellBuildingDataSource::CellBuildingDataSource;

    QWidget* buildRowCell(const CellContentBuilderObject<DetailDebtDetailData>& content) override {
        const std::string& column = content.cell.columnName;
        // The two fixed columns are settled by name before the value is read, so whatever the row
        // holds for them is not shown.
        if (column == "select_detail") return inCell(centredText(QStringLiteral("Detail"), Qt::blue));
        if (column == "select_pay") return inCell(centredText(QStringLiteral("Pay"), Qt::blue));
        const Json& value = content.cell.value;
        // A JSON string is taken as it is, because dump() would put quotes around it. Other values
        // are dumped: the number 1500 shows as 1500 and a null as the word null.
        return inCell(centredText(value.is_string() ? text(value.get<std::string>()) : text(value.dump())));
    }

private:
    // Inside the cell's grid lines, which stay visible.
    static QWidget* inCell(QLabel* label) {
        auto* cell = new QWidget;
        auto* layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 1, 1);
        layout->addWidget(label);
        return cell;
    }
};

}  // namespace

ListOfDebtorsPage::ListOfDebtorsPage(const StoreDayScope& scope, EnterMoneyCustomerDto customer, QWidget* parent)
    : QWidget(parent),
      customer_(std::move(customer)),
      cubit_(std::make_unique<DetailDebtorsCubit>(scope.checkOutHistory, scope.callsFor(this))) {
    setObjectName(QStringLiteral("ListOfDebtorsPage"));
    setAutoFillBackground(true);
    AppBarContent::Params bar;
    bar.title = text(S::current().enter_money_title());
    bar.sources = scope.appBar;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TovixAppBar(new AppBarContent(bar)));
    body_ = new QWidget;
    // The constructor installs the layout on body_. It stays for the page's life: render finds it
    // through body_->layout() and only empties and refills it.
    new QVBoxLayout(body_);
    layout->addWidget(body_, 1);

    // Subscribed before the history is asked for, so that states emitted by that call reach
    // render. body_ and its layout must already exist here.
    listening_ = cubit_->listen([this](const DetailDebtorsState& state) { render(state); });
    render(cubit_->state());
    // Emits the loading state at once, so the first frame already shows it.
    cubit_->getHistoryData(customer_.codeRM.value_or(""));
}

// The callback holds a plain this, so it is cut off before the members are destroyed.
ListOfDebtorsPage::~ListOfDebtorsPage() { listening_.cancel(); }

QWidget* ListOfDebtorsPage::header() const {
    auto* row = new QWidget;
    row->setFixedWidth(600);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const TextStyle bold = TextStyles::textStyles(AppTheme::current()).bodyLarge.withWeight(700);
    // Missing fields become an empty text or 0, so the row has four labels whatever the customer's
    // data lacks.
    const QStringList texts = {
        text(customer_.nameRM.value_or("")), text(customer_.memberType()),
        QString::number(customer_.rankRM.value_or(0)),
        phoneLine(text(S::current().phone_number_title()), text(customer_.phoneRM.value_or("")))};
    for (int i = 0; i < texts.size(); ++i) {
        // A stretch before each label but the first makes three equal gaps between four labels,
        // with the outer two at the row's edges.
        if (i > 0) layout->addStretch();
        layout->addWidget(new StyledLabel(texts[i], bold));
    }
    return row;
}

// An empty list gives a plain label instead of a grid, so callers may treat the result only as a
// QWidget.
QWidget* ListOfDebtorsPage::debtTable(const std::vector<DetailDebtDetailData>& items) {
    if (items.empty()) return centredText(QStringLiteral("No data available"));
    const S& s = S::current();
    // "select_detail" and "select_pay" must match the names tested in DetailDebtDataSource;
    // otherwise those cells would show the row's value.
    ColumnEntries columns = {{"date", ColumnConfig{s.check_out_date(), {}, {}}},
                             {"code", ColumnConfig{"Ma Hoa Don", {}, {}}},
                             {"total_debt", ColumnConfig{s.total_liabilities(), {}, {}}},
                             {"select_detail", ColumnConfig{s.title_detail(), 180.0, {}}},
                             {"select_pay", ColumnConfig{s.check_out_item_page_title(), 180.0, {}}}};
    auto manager = std::make_shared<DebtManager>(std::move(columns), items);
    auto source = std::make_shared<DetailDebtDataSource>(BasicQuery(), manager);
    DataGridOptions options;
    // Rows and header take the same constant from the cubit, so they stay equally high.
    options.rowHeight = DetailDebtorsCubit::kRowHeight;
    options.headerRowHeight = DetailDebtorsCubit::kRowHeight;
    options.headerGridLines = GridLines::both;
    return new SimpleDataTable(source, new BaseDataGrid(source, options));
}

void ListOfDebtorsPage::render(const DetailDebtorsState& state) {
    // The body is made anew for each state.
    QLayout* old = body_->layout();
    // takeAt gives up ownership of the item, so it is deleted here. Its widget is deleted later,
    // since it may still be handling an event when a new state arrives.
    while (QLayoutItem* item = old->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    // Cleared before the early return below, so that the accessors never give out a widget of an
    // earlier state.
    close_ = nullptr;
    table_ = nullptr;
    loading_ = nullptr;
    auto* column = static_cast<QVBoxLayout*>(old);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(16);
    // The initial state has neither header nor Close, so all three pointers stay null.
    if (std::holds_alternative<DetailInitial>(state)) {
        column->addWidget(centredText(QStringLiteral("No data available")), 1);
        return;
    }
    const bool loading = std::holds_alternative<DetailLoading>(state);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(16);
    rows->addWidget(header());
    if (const auto* failed = std::get_if<DetailFailed>(&state)) {
        // The failure text takes the table's place, so table() returns this label after a failure.
        table_ = centredText(text(failed->outcome.failure));
        table_->setObjectName(QStringLiteral("detailFailure"));
    } else {
        table_ = debtTable(itemsOf(state));
    }
    rows->addWidget(table_, 1);

    const S& s = S::current();
    CustomButtonParams close;
    close.label = text(s.close());
    close.onPressed = [this] { leave(); };
    if (!loading) {
        close.iconAsset = QString::fromLatin1(AppAssets::icBack);
        close.iconAlignment = IconAlignment::start;
    }
    auto* closeButton = new CustomButton(std::move(close));
    // The loading form has no icon, and the fixed size keeps the button from depending on its
    // contents.
    if (loading) closeButton->setFixedSize(128, 56);
    close_ = closeButton;
    rows->addWidget(closeButton, 0, Qt::AlignHCenter);

    if (!loading) {
        column->addWidget(content, 1);
        return;
    }
    // While loading: a white layer at half opacity with a spinner over the body.
    auto* stacked = new QWidget;
    auto* stack = new QStackedLayout(stacked);
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* layer = new QWidget;
    layer->setObjectName(QStringLiteral("loadingLayer"));
    // Needed for the palette's Window colour to be painted at all; without it the content would
    // not be dimmed.
    layer->setAutoFillBackground(true);
    QPalette palette = layer->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 255, 128));
    layer->setPalette(palette);
    auto* centre = new QVBoxLayout(layer);
    centre->addWidget(new ProgressSpinner, 0, Qt::AlignCenter);
    stack->addWidget(content);
    stack->addWidget(layer);
    // In StackAll mode both widgets are visible and the current one is raised. The layer therefore
    // lies over the content and gets the mouse, so Close can be seen but not clicked until loading
    // ends.
    stack->setCurrentWidget(layer);
    loading_ = layer;
    column->addWidget(stacked, 1);
}

// Does nothing when the page is not under a navigator.
void ListOfDebtorsPage::leave() {
    if (Navigator* navigator = Navigator::of(this)) navigator->pop();
}

}  // namespace pos
