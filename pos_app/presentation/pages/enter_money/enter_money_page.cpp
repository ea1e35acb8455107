/*
 * Shows a searchable, paged table of customers with debts and opens one customer's own page from a
 * row. Typing and the search button both pass the field's text to the SearchCustomerCubit, and
 * each query it publishes makes DebtorTable drop its grid and build a new one over the same table
 * manager. The manager fetches its pages through searchDebtors. A tap on a detail cell first
 * selects the customer in the manager and then pushes ListOfDebtorsPage.
 */
#include "presentation/pages/enter_money/enter_money_page.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "application/catalog/enter_money_customer_service.h"
#include "application/tables/base_pagination_data_source.h"
#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/app_bar/app_bar_content.h"
#include "design_system_widgets/buttons/base_button.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "generated/s.h"
#include "presentation/navigator/navigator.h"
#include "presentation/pages/enter_money/list_of_debtors_page.h"
#include "presentation/pages/store_operation/store_day_scope.h"
#include "presentation/shared_feature/table2/base_pagination_data_grid.h"
#include "presentation/shared_feature/table2/base_pagination_data_table.h"
#include "presentation/shared_feature/table2/row_cell_builder.h"
#include "utils/qt_text.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Used twice: the constructor fixes the field's width with it and fittedTo measures the hint
// against it, so the two stay in step.
constexpr int kSearchFieldWidth = 300;

// At least 50, and as wide as "Detail" needs in its cell and in the header,
// so that the catalog's text is never cut.
double detailColumnWidth(const QString& title) {
    // Cell and header may use different fonts, so both are measured and the wider one counts. A
    // text 60.2 wide is rounded up to 61 and gives 85 with the added 24; one 20 wide gives 44 and
    // is raised to 50.
    const qreal cell = QFontMetricsF(QApplication::font()).horizontalAdvance(title);
    const qreal header =
        QFontMetricsF(AppTheme::current().dataGridExtension.headerTextStyle.font()).horizontalAdvance(title);
    return std::max(50.0, std::ceil(std::max(cell, header)) + 24);
}

// A row's "Detail": blue whatever the selection; a tap chooses the row's
// customer and opens that customer's page.
class DetailCell final : public QLabel {
public:
    DetailCell(SearchCustomerTableManager<EnterMoneyCustomerDto>& manager, EnterMoneyCustomerDto customer,
               std::function<void()> open)
        : QLabel(QString::fromStdString(S::current().title_detail())),
          customer_(std::move(customer)),
          open_(std::move(open)) {
        setObjectName(QStringLiteral("detailCell"));
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
        // Its own style: the application's style sheet outranks a palette.
        setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
        // Listening goes by the customer's id, and the callback writes isSelected_, so the flag
        // can change without a tap on this cell.
        selected_ = manager.listenIsSelected(customer_.id(), [this](bool value) { isSelected_ = value; });
        manager_ = &manager;
    }

    bool isSelected() const { return isSelected_; }

protected:
    // Acts on the release of the left button and ignores the others. The customer is selected
    // before open_ runs, so the selection is already made when the new page is built.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // Flipped before the manager is told, so that a value it reports back through the listener
        // has the last word.
        isSelected_ = !isSelected_;
        manager_->setSelectedItem(customer_);
        open_();
    }

private:
    EnterMoneyCustomerDto customer_;
    std::function<void()> open_;
    // Not owned: the data source that makes the cells holds the manager by shared_ptr.
    SearchCustomerTableManager<EnterMoneyCustomerDto>* manager_ = nullptr;
    Subscription selected_;
    bool isSelected_ = false;
};

// Supplies the rows through its base and builds a widget for the "detail" column alone. It keeps
// its own shared_ptr to the manager because the cells hold only a plain pointer to it.
class SearchCustomerDataSource final
    : public CellBuildingDataSource<BasePaginationDataSource<EnterMoneyCustomerDto, BasicQuery>> {
public:
    // The base takes a copy of manager, and only then is the parameter moved into manager_. Bases
    // are initialised before members, so the base never sees an emptied pointer.
    SearchCustomerDataSource(BasicQuery query,
                             std::shared_ptr<SearchCustomerTableManager<EnterMoneyCustomerDto>> manager,
                             BackgroundCalls calls, std::function<void(EnterMoneyCustomerDto)> open)
        : CellBuildingDataSource(std::move(query), manager, std::move(calls)),
          manager_(std::move(manager)),
          open_(std::move(open)) {}

    // Null for a column other than "detail" means that no widget is made for it here.
    QWidget* buildRowCell(const CellContentBuilderObject<EnterMoneyCustomerDto>& content) override {
        if (content.cell.columnName != "detail") return nullptr;
        // Copied because the tap comes later, when the content reference of this call may be gone.
        const EnterMoneyCustomerDto customer = content.row;
        return new DetailCell(*manager_, customer, [open = open_, customer] { open(customer); });
    }

private:
    std::shared_ptr<SearchCustomerTableManager<EnterMoneyCustomerDto>> manager_;
    std::function<void(EnterMoneyCustomerDto)> open_;
};

}  // namespace

DebtorTable::DebtorTable(std::shared_ptr<const StoreDayScope> scope,
                         std::shared_ptr<SearchCustomerTableManager<EnterMoneyCustomerDto>> manager,
                         SearchCustomerCubit& cubit, QWidget* parent)
    : QWidget(parent), scope_(std::move(scope)), manager_(std::move(manager)), cubit_(cubit) {
    setObjectName(QStringLiteral("DebtorTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The cubit publishes only a changed query.
    listening_ = cubit_.listen([this](const SearchCustomerState& state) { rebuild(state.query); });
}

// Listening stops first, so that no published query can start a rebuild on a disposed manager.
DebtorTable::~DebtorTable() {
    listening_.cancel();
    manager_->dispose();
}

// The first table waits for the first show because rebuild takes the row height from the widget's
// own height, which the layout has normally set by then. A later show finds table_ set and keeps
// it.
void DebtorTable::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!table_) rebuild(cubit_.state().query);
}

void DebtorTable::rebuild(const BasicQuery& query) {
    // The old table leaves the layout now but is deleted only when control returns to the event
    // loop, so that any of its code still on the stack can finish.
    if (table_) {
        layout()->removeWidget(table_);
        table_->deleteLater();
    }
    // A twelfth of the height in whole pixels: 720 gives 60, and so does 725. A height under 240,
    // as before the first layout, counts as 240 and gives 20.
    const int rowHeight = std::max(height(), 240) / 12;
    // The callback lives in the source, which is shared and may outlast this widget. The QPointer
    // turns null when the widget dies, and the check below then returns before scope_ is touched.
    QPointer<DebtorTable> self(this);
    auto source = std::make_shared<SearchCustomerDataSource>(
        query, manager_, scope_->callsFor(this), [self](const EnterMoneyCustomerDto& customer) {
            if (!self) return;
            if (Navigator* navigator = Navigator::of(self)) {
                navigator->pushPage(new ListOfDebtorsPage(*self->scope_, customer));
            }
        });
    table_ = new BasePaginationDataTable(source, new BasePaginationDataGrid(source, rowHeight, rowHeight));
    table_->setObjectName(QStringLiteral("customerTable"));
    layout()->addWidget(table_);
}

namespace {

// The search field's type, made smaller where its hint would not be whole in
// the field's 300: what the box, its padding and the scanner mark leave.
TextStyle fittedTo(const QString& hint, const TextStyle& style) {
    // The 24 is the width of the scanner mark set as the field's suffix in the page's constructor;
    // change both together.
    constexpr int kIconAndGaps = 24 + 8 + 6;
    const QMargins padding = AppTheme::current().inputDecoration.contentPadding;
    // With a padding of 12 on each side this leaves 300 - 12 - 12 - 38 = 238.
    const int room = kSearchFieldWidth - padding.left() - padding.right() - kIconAndGaps;
    QFont font = style.font();
    // Goes down one pixel at a time and stops at 12 even if the hint is still too wide. A hint
    // that first fits at 14 takes a style of 16 through 15 to 14.
    while (font.pixelSize() > 12 && QFontMetrics(font).horizontalAdvance(hint) > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return style.withSize(font.pixelSize());
}

}  // namespace

// The scope is copied into a shared_ptr so that the table can use it after the caller's reference
// is gone. The cubit and the manager must exist before the DebtorTable, which takes both in its
// constructor.
EnterMoneyPage::EnterMoneyPage(const StoreDayScope& scope, QWidget* parent)
    : QWidget(parent),
      scope_(std::make_shared<const StoreDayScope>(scope)),
      searchController_(new TextEditingController(QString(), this)),
      cubit_(std::make_unique<SearchCustomerCubit>(
          // The wait for typing to pause is a timer of the page: it ends with the page.
          [this](std::chrono::milliseconds wait, std::function<void()> then) {
              QTimer::singleShot(wait, this, std::move(then));
          })) {
    setObjectName(QStringLiteral("EnterMoneyPage"));
    setAutoFillBackground(true);
    const S& s = S::current();

    // The keys are names that code tests: "detail" must match the one in buildRowCell, or the
    // column loses its tappable cell.
    const ColumnEntries columns = {
        {"code", ColumnConfig{s.check_out_history_order_detail_customer_info_code(), {}, {}}},
        {"name", ColumnConfig{s.check_out_history_order_detail_customer_info_name(), {}, {}}},
        {"phone", ColumnConfig{s.check_out_history_order_detail_customer_info_detail_phone(), {}, {}}},
        {"debt", ColumnConfig{s.debt_application_number(), {}, {}}},
        {"total_debt", ColumnConfig{s.total_liabilities(), {}, {}}},
        {"detail", ColumnConfig{s.title_detail(), detailColumnWidth(text(s.title_detail())), {}}}};
    // The lambda keeps its own copy of the enterMoneyCustomers handle, since pages are still
    // fetched after the constructor's scope argument may be gone.
    auto manager = std::make_shared<SearchCustomerTableManager<EnterMoneyCustomerDto>>(
        columns, EnterMoneyCustomerService::kDebtorPageSize,
        [debtors = scope.enterMoneyCustomers](const std::optional<std::string>& term, int page) {
            return debtors->searchDebtors(term, page);
        });

    AppTextFormFieldParams field;
    field.controller = searchController_;
    field.hint = text(s.enter_code_or_scan_hint());
    // Measures field.hint, so the hint has to be set before this line.
    field.textStyle = fittedTo(field.hint, *AppTheme::current().textTheme.titleMedium);
    field.maxLines = 1;
    field.onChanged = [this](const QString& value) { cubit_->changeSearchTerm(value.toStdString()); };
    // The field's scanner mark; the fonts have no glyph for one.
    auto* scanIcon = new QLabel;
    scanIcon->setPixmap(AppAssets::svgPixmap(QString::fromLatin1(AppAssets::icBarCode), QSize(24, 24)));
    field.suffix = scanIcon;
    searchField_ = new AppTextFormField(std::move(field));
    // The input itself is 300 wide; test-input shortcuts, where shown, stand beside it.
    const QWidget* shortcuts = searchField_->testInputShortcuts();
    // Without shortcuts the width is exactly 300. With shortcuts 80 wide it is 380, so that the
    // input keeps its 300.
    searchField_->setFixedWidth(kSearchFieldWidth + (shortcuts ? shortcuts->sizeHint().width() : 0));

    auto* searchLabel = new StyledLabel(text(s.search()), TextStyles::textStyles(AppTheme::current()).titleMedium);
    searchLabel->setContentsMargins(24, 8, 24, 8);
    BaseButton::Params searchParams;
    searchParams.color = ThemeColors::colors(AppTheme::current()).primaryColor;
    searchParams.radius = 8;
    // Takes the same path as typing, but reads the text from the controller at the moment of the
    // press.
    searchParams.onPressed = [this] { cubit_->changeSearchTerm(searchController_->text().toStdString()); };
    auto* searchButton = new BaseButton(searchParams, searchLabel);
    searchButton_ = searchButton;

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchField_);
    searchRow->addSpacing(32);
    searchRow->addWidget(searchButton_);
    searchRow->addStretch();

    table_ = new DebtorTable(scope_, manager, *cubit_);

    CustomButtonParams close;
    close.label = text(s.close());
    close.iconAsset = QString::fromLatin1(AppAssets::icBack);
    close.iconAlignment = IconAlignment::start;
    close.onPressed = [this] {
        // Looked up at the press, because the page has no place under a navigator while its
        // constructor runs. Without a navigator, Close does nothing.
        if (Navigator* navigator = Navigator::of(this)) navigator->pop();
    };
    close_ = new CustomButton(std::move(close));

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("debtorsPanel"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(24, 0, 24, 16);
    rows->setSpacing(12);
    auto* title = new StyledLabel(text(s.list_of_debtors()), TextStyles::textStyles(AppTheme::current()).titleLarge);
    title->setFixedHeight(84);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->addWidget(title);
    rows->addLayout(searchRow);
    // Only the table stretches, so it gets the height the other rows leave, and rebuild divides
    // that height into its rows.
    rows->addWidget(table_, 1);
    rows->addWidget(close_, 0, Qt::AlignHCenter);

    // Whatever a scanner types here is not a search.
    auto* scanArea = new ScanAreaWidget(nullptr, panel);

    AppBarContent::Params bar;
    bar.title = text(s.enter_money_title());
    bar.sources = scope.appBar;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TovixAppBar(new AppBarContent(bar)));
    auto* margin = new QVBoxLayout;
    margin->setContentsMargins(32, 16, 32, 16);
    margin->addWidget(scanArea);
    layout->addLayout(margin, 1);
}

EnterMoneyPage::~EnterMoneyPage() = default;

}  // namespace pos
