/*
 * Builds the sale report's screen around one cubit: the search box, the supplier and employee
 * drop-downs write their values into it, and the table listens to its states. When a state calls
 * for a rebuild, the table throws away its widget and row manager and makes new ones with the
 * query of that state. Pages of rows are read as jobs on the store worker and come back through a
 * dispatcher tied to the table widget. The summary cards and the drop-down lists do not pass
 * through the cubit; they fill themselves from timers on the UI thread.
 */
#include "presentation/pages/sale_report/selling_report_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "application/tables/base_table_data_source.h"
#include "application/tables/positional_row.h"
#include "design_system_widgets/app_bar/app_bar_content.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/price_card.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/common_text_field.h"
#include "design_system_widgets/text_fields/drop_down_search_box.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "domain/dtos/employee_dto.h"
#include "domain/dtos/supplier_dto.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/shared_feature/table2/base_data_table.h"
#include "utils/qt_dispatcher.h"
#include "utils/qt_text.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

const QColor kAccent = QColor::fromRgba(0xFF4FAAAF);
// A drop-down's items arrive this many milliseconds after it asks for them.
constexpr int kListDelayMs = 1000;

using ReportRow = PositionalRow<ReportDto>;

// The report's rows page by page; cells go under the columns by position.
class ReportTableManager final : public BaseTableManager<ReportRow, SaleReportQuery> {
public:
    // The column keys are worked out once here and shared by the rows of each page, so a row does
    // not carry its own copy of them.
    ReportTableManager(const ColumnEntries& columns, std::shared_ptr<ReportRepository> reports)
        : BaseTableManager(columns, true, TableManagerBase::defaultPageSize),
          reports_(std::move(reports)),
          keys_(PositionalRow<ReportDto>::keysOf(columns)) {}

    const std::vector<Row>& data() const override { return data_; }
    void add(Row row) override { data_.push_back(std::move(row)); }
    void update(std::vector<Row> rows) override { data_ = std::move(rows); }

    // The job holds its own copies of the repository pointer and the query and never touches
    // `this`, so it can still run on the worker after the manager has been disposed of. getPage
    // follows the same rule.
    TableJob<int64_t> countRecords(const Query& query) const override {
        return [reports = reports_, query] { return reports->countRecords(query); };
    }
    // Pages count from 0, so the first page is simply page 0 of the same query.
    TableJob<std::vector<Row>> getFirstPage(const Query& query) const override { return getPage(0, query); }
    TableJob<std::vector<Row>> getPage(int page, const Query& query) const override {
        // The pagination is copied when the job is made, not when it runs, so a later change to
        // the manager's own pagination does not alter a read that is already waiting.
        return [reports = reports_, keys = keys_, pagination = pagination().copyWith(page), query] {
            std::vector<Row> rows;
            for (auto& record : reports->getPaginationData(pagination, query)) rows.push_back(Row{record, keys});
            return rows;
        };
    }

private:
    std::shared_ptr<ReportRepository> reports_;
    std::shared_ptr<const std::vector<std::string>> keys_;
    std::vector<Row> data_;
};

// Made once, on the first call, and shared by later tables, so the titles keep the message catalog
// that was current at that moment. The order of the entries matters: it decides which cell of a
// row each title stands over.
const ColumnEntries& reportColumns() {
    static const ColumnEntries entries = [] {
        const S& s = S::current();
        ColumnEntries columns;
        for (const auto& [key, title] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"id", "ID"},
                 {"name", s.sellingReport_name()},
                 {"supplierCode", s.sellingReport_supplierCode()},
                 {"supplierName", s.sellingReport_supplierName()},
                 {"sales", s.sellingReport_sales()},
                 {"revenueBeforeTax", s.sellingReport_revenueBeforeTax()},
                 {"diligentFee", s.sellingReport_diligentFee()},
                 {"percent", s.sellingReport_percent()},
                 {"totalRevenue", s.sellingReport_totalRevenue()},
                 {"totalCountInventory", s.sellingReport_totalCountInventory()},
                 {"totalInventoryValue", s.sellingReport_totalInventoryValue()},
                 {"inventoryTurnoverRatio", s.sellingReport_inventoryTurnoverRatio()},
                 {"rank", s.sellingReport_rank()},
                 {"finalRevenue", s.sellingReport_finalCapitalPrice()},
                 {"totalPercent", s.sellingReport_totalPercent()}}) {
            columns.emplace_back(key, ColumnConfig{title, {}, {}});
        }
        return columns;
    }();
    return entries;
}

}  // namespace

// Shows the cubit's present state first and listens afterwards, so the table has content even if
// no further state comes. The cubit is held by reference and must outlive the listening.
SaleReportDataTable::SaleReportDataTable(SaleReportCubit& cubit, std::shared_ptr<ReportRepository> reports,
                                         std::shared_ptr<StoreWorker> worker, QWidget* parent)
    : QWidget(parent), cubit_(cubit), reports_(std::move(reports)), worker_(std::move(worker)) {
    setObjectName(QStringLiteral("SaleReportDataTable"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    build(cubit_.state());
    // The listener compares each state with the one before it. That memory sits behind a shared
    // pointer because the lambda is not mutable and copies of it must see the same value.
    auto previous = std::make_shared<BaseState<SaleReportState>>(cubit_.state());
    listening_ = cubit_.listen([this, previous](const BaseState<SaleReportState>& next) {
        const bool wasNoFiltered = previous->data() && previous->data()->kind == SaleReportState::Kind::noFiltered;
        const bool isFiltered = next.data() && next.data()->kind == SaleReportState::Kind::filtered;
        // A state without data followed by a filtered one rebuilds, and so does filtered after
        // filtered. Going from noFiltered to filtered does not, and neither does a change to a
        // state that is not filtered, so the present table stays.
        const bool rebuild = !wasNoFiltered && isFiltered;
        *previous = next;
        if (rebuild) build(next);
    });
}

// Listening stops first, so no state can start a build while the widget is being taken apart.
SaleReportDataTable::~SaleReportDataTable() {
    listening_.cancel();
    // manager_ is typed void to keep the manager's class out of the header. The cast is valid
    // because build() stores nothing but a ReportTableManager there.
    if (manager_) static_cast<ReportTableManager*>(manager_.get())->dispose();
}

// Replaces whatever the stack shows with one widget for `state`. Runs on construction and again
// from the listener.
void SaleReportDataTable::build(const BaseState<SaleReportState>& state) {
    ++builds_;
    debugLog()->debug("baseState {}", state.toString("SaleReportState"));
    // Taking a widget out of the layout does not delete it. Deletion waits for the event loop, as
    // the old table may still be on the call stack when a state arrives.
    while (stack_->count() > 0) {
        QWidget* old = stack_->widget(0);
        stack_->removeWidget(old);
        old->deleteLater();
    }
    // The old data source shares the manager and lives on until its table is deleted, so dropping
    // our pointer alone would not end it; dispose() has to be called first.
    if (manager_) static_cast<ReportTableManager*>(manager_.get())->dispose();
    manager_.reset();
    // Stays null unless the state brings a table, so table() returns null while the blank widget
    // or the loading indicator is shown.
    table_ = nullptr;
    state.when([this](const auto&) { stack_->addWidget(new QWidget); },
               [this](const auto&) { stack_->addWidget(new CountingRecordLoadingIndicator); },
               [this](const std::optional<SaleReportState>& criteria) {
                   auto manager = std::make_shared<ReportTableManager>(reportColumns(), reports_);
                   manager_ = manager;
                   // Without criteria the table runs an empty default query. Criteria that are
                   // present must hold a query, since it is dereferenced without a test.
                   const SaleReportQuery query = criteria ? *criteria->query : SaleReportQuery();
                   // The demonstration's answers show after the repository's delay.
                   auto source = std::make_shared<BaseTableDataSource<ReportRow, SaleReportQuery>>(
                       query, manager,
                       BackgroundCalls(worker_, std::make_shared<QtDispatcher>(this, reports_->answerDelay())));
                   table_ = new BaseDataTable(source);
                   table_->setObjectName(QStringLiteral("saleReportTable"));
                   stack_->addWidget(table_);
               });
}

SellingReportPage::SellingReportPage(SaleReportSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), cubit_(std::make_unique<SaleReportCubit>()) {
    setObjectName(QStringLiteral("SellingReportPage"));
    setAutoFillBackground(true);
    // Comes before the table is made, because the table's constructor builds from whatever state
    // the cubit has by then.
    cubit_->initialize();

    auto* row = new QHBoxLayout;
    row->addWidget(optionGrid(), 1);
    row->addWidget(cardsRow(), 1);
    table_ = new SaleReportDataTable(*cubit_, sources_.reports, sources_.worker);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(48, 30, 48, 30);
    body->setSpacing(0);
    body->addWidget(utilitiesBar());
    body->addLayout(row);
    body->addWidget(smallTitle());
    // The table alone has a stretch factor in this column, so it takes the height the other parts
    // leave.
    body->addWidget(table_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The app bar sits outside the body's margins and so spans the full width of the page.
    layout->addWidget(appBar());
    layout->addLayout(body, 1);
}

SellingReportPage::~SellingReportPage() = default;

QWidget* SellingReportPage::appBar() {
    const S& s = S::current();
    AppBarContent::Params bar;
    bar.sources = sources_.appBar;
    for (const std::string& label : {s.sellingReport_sale_report_button_title(), s.sellingReport_bill_button_title(),
                                     s.sellingReport_promote_button_title()}) {
        CustomButtonParams params;
        params.label = text(label);
        bar.actions << new CustomButton(params);
    }
    auto* appBar = new TovixAppBar(new AppBarContent(bar), std::nullopt, QSize(0, 110));
    appBar->setFixedHeight(110);
    return appBar;
}

QWidget* SellingReportPage::utilitiesBar() {
    const S& s = S::current();
    // The first callback just hands the text to the cubit as a filter; the second starts the
    // search. The second ignores the text it is given, so a search uses the filters the cubit has
    // already gathered.
    searchBox_ = new SearchBox([this](const QString& value) { cubit_->addKeyTermFilter(value.toStdString()); },
                               [this](const QString&) {
                                   debugLog()->debug("pressed");
                                   cubit_->search();
                               },
                               text(s.button_search_title()), new TextEditingController(QString()));
    CustomButtonParams exportCsv;
    exportCsv.label = text(s.button_export_csv_title());
    auto* bar = new QWidget;
    bar->setFixedHeight(56);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QHBoxLayout;
    left->addWidget(searchBox_, 1);
    left->addWidget(new CustomButton(exportCsv));
    // Equal stretch on both sides keeps the search box and export button in the left half, roughly
    // above the filter grid, which also takes half of its row.
    layout->addLayout(left, 1);
    layout->addStretch(1);
    return bar;
}

QWidget* SellingReportPage::optionGrid() {
    const S& s = S::current();
    // The boxes keep these callbacks, so they hold a guarded pointer to the page and do nothing
    // once it has gone.
    QPointer<SellingReportPage> self(this);
    DropDownSearchBox<SupplierDto>::Params supplier;
    supplier.title = text(s.sellingReport_supplier_drop_down_title());
    supplier.hint = text(s.sellingReport_supplier_drop_down_hint());
    supplier.itemAsString = [](const SupplierDto&) { return QStringLiteral("SupplierDto()"); };
    supplier.loadItems = [self](const QString&, std::function<void(std::vector<SupplierDto>)> done) {
        if (!self) return;
        // The page is the timer's context, so closing it within the delay drops the answer and
        // `done` is not called. The list is four default suppliers, whatever text was typed.
        QTimer::singleShot(kListDelayMs, self.data(), [done = std::move(done)] { done(std::vector<SupplierDto>(4)); });
    };
    supplier.onChanged = [self](const std::optional<SupplierDto>& chosen) {
        // An empty choice is ignored and changes no filter.
        if (!self || !chosen) return;
        debugLog()->debug("Nhà cung cấp: SupplierDto()");
        self->cubit_->addSupplierFilter("SupplierDto()");
    };
    auto* supplierBox = new DropDownSearchBox<SupplierDto>(std::move(supplier));
    supplier_ = supplierBox;

    DropDownSearchBox<EmployeeDto>::Params employee;
    employee.title = text(s.sellingReport_employee_drop_down_title());
    employee.hint = text(s.sellingReport_employee_drop_down_hint());
    employee.itemAsString = [](const EmployeeDto& e) { return text("EmployeeDto" + e.toJson().dump()); };
    // The repository is captured by value, so the pending timer does not need the page's sources.
    // The search itself runs on the UI thread when the timer fires, and the typed text plays no
    // part in it.
    employee.loadItems = [self, employees = sources_.employees](const QString&,
                                                                std::function<void(std::vector<EmployeeDto>)> done) {
        if (!self) return;
        QTimer::singleShot(kListDelayMs, self.data(),
                           [done = std::move(done), employees] { done(employees->search()); });
    };
    employee.onChanged = [self](const std::optional<EmployeeDto>& chosen) {
        if (!self || !chosen) return;
        // Builds the same text as itemAsString, so the filter the cubit receives matches the label
        // the user picked.
        const std::string shown = "EmployeeDto" + chosen->toJson().dump();
        debugLog()->debug("Nhân viên: {}", shown);
        self->cubit_->addEmployeeFilter(shown);
    };
    auto* employeeBox = new DropDownSearchBox<EmployeeDto>(std::move(employee));
    employee_ = employeeBox;

    const std::vector<QString> dates = {QStringLiteral("2023-11-12"), QStringLiteral("2023-11-13"),
                                        QStringLiteral("2023-11-11")};
    // Capturing `dates` by reference is enough because the lambda is used only within this
    // function, and each box receives its own copy of the list.
    auto dateBox = [&dates](const std::string& title, const std::string& hint) {
        DropDownSearchBox<QString>::Params params;
        params.title = text(title);
        params.hint = text(hint);
        params.items = dates;
        return new DropDownSearchBox<QString>(std::move(params));
    };

    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(12);
    layout->addWidget(supplierBox, 0, 0);
    layout->addWidget(employeeBox, 0, 1);
    layout->addWidget(
        dateBox(s.sellingReport_started_date_drop_down_title(), s.sellingReport_started_date_drop_down_hint()), 1, 0);
    layout->addWidget(
        dateBox(s.sellingReport_finished_date_drop_down_title(), s.sellingReport_finished_date_drop_down_hint()), 1, 1);
    return grid;
}

QWidget* SellingReportPage::cardsRow() {
    const S& s = S::current();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 0, 0);
    for (const std::string& label : {s.sellingReport_totalRevenueBeforeTax(), s.sellingReport_totalRevenue(),
                                     s.sellingReport_totalInventoryCapital(), s.sellingReport_totalFinalCapital()}) {
        // Shows 0 until its answer arrives. The card is also the context of its timer, so a card
        // deleted before then cancels the call and the captured raw pointer is never used after
        // deletion.
        auto* card = new PriceCard(text(label), 0);
        cards_ << card;
        layout->addWidget(card, 1);
        // Each card asks on its own and shows the answer after the delay.
        QTimer::singleShot(sources_.reports->answerDelay(), card,
                           [card, reports = sources_.reports] { card->setAmount(reports->getRevenue()); });
    }
    return row;
}

QWidget* SellingReportPage::smallTitle() {
    const S& s = S::current();
    // The theme is read once, when the title is built; the accent replaces just the colour of the
    // theme's text style.
    const TextStyle style = TextStyles::textStyles(AppTheme::current()).titleMedium.withColor(kAccent);
    auto* title = new QWidget;
    auto* layout = new QHBoxLayout(title);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(5);
    layout->addWidget(new StyledLabel(text(s.sellingReport_revenueOnEachProduct()), style));
    layout->addWidget(new StyledLabel(text(s.sellingReport_totalRecord(50)), style));
    // Takes the spare width, so both labels stay together at the left.
    layout->addStretch();
    return title;
}

}  // namespace pos
