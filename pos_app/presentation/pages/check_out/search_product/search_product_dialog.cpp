/*
 * Lets the user look up products, tick them in a paged table and hand the ticked ones back. Typed
 * text goes from the search field to the cubit, whose query the table turns into a data source;
 * that source builds the tick boxes and pictures of the rows. Ticks are kept in one table manager
 * shared by the dialog, the table and its sources, so they do not depend on the rows now shown. On
 * Select the dialog ends with a mere marker, and open then reads the products from the manager.
 */
#include "presentation/pages/check_out/search_product/search_product_dialog.h"

#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "application/tables/base_pagination_data_source.h"
#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/ignore_keyboard_widget.h"
#include "design_system_widgets/image_search_view.h"
#include "design_system_widgets/selection_box.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "design_system_widgets/title_widgets.h"
#include "generated/s.h"
#include "presentation/shared_feature/look_ups/look_up_scope.h"
#include "presentation/shared_feature/table2/base_pagination_data_grid.h"
#include "presentation/shared_feature/table2/base_pagination_data_table.h"
#include "presentation/shared_feature/table2/row_cell_builder.h"
#include "utils/qt_text.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// A product's tick: follows the finder's selection, which a redrawn grid or
// another term showing the same product reads again.
class ProductCheckBox final : public SelectionBox {
public:
    ProductCheckBox(SearchProductTableManager& manager, SearchProductDto row) : SelectionBox(Shape::roundedSquare) {
        setObjectName(QStringLiteral("productCheckBox"));
        // The callback captures this box, so the subscription is a member and lasts no longer than
        // the box does. The id is read here before row is moved into the click handler below.
        following_ = manager.listenIsSelected(row.id(), [this](bool ticked) { setChecked(ticked); });
        // A click only passes the whole row to the manager; the handler leaves the tick alone, and
        // the listener above sets it from what the manager reports. The manager is held by plain
        // pointer, so it has to outlive the box.
        connect(this, &QAbstractButton::clicked, this,
                [manager = &manager, row = std::move(row)] { manager->setSelectedItem(row); });
    }

private:
    Subscription following_;
};

class SearchProductDataSource final
    : public CellBuildingDataSource<BasePaginationDataSource<SearchProductDto, BasicQuery>> {
public:
    // The base is initialised before the members, so it receives its copy of manager before the
    // move into manager_ empties the parameter.
    SearchProductDataSource(BasicQuery query, std::shared_ptr<SearchProductTableManager> manager, BackgroundCalls calls,
                            int rowHeight)
        : CellBuildingDataSource(std::move(query), manager, std::move(calls)),
          manager_(std::move(manager)),
          rowHeight_(rowHeight) {}

    // Builds widgets for the tick and picture columns only and returns nullptr for the rest. A
    // product without an image URL still gets its picture view, with an empty text.
    QWidget* buildRowCell(const CellContentBuilderObject<SearchProductDto>& content) override {
        const std::string& column = content.cell.columnName;
        if (column == "select") return new ProductCheckBox(*manager_, content.row);
        if (column == "image") {
            return new ImageSearchView(rowHeight_, text(content.row.imageUrlRM.value_or(std::string())));
        }
        return nullptr;
    }

private:
    std::shared_ptr<SearchProductTableManager> manager_;
    int rowHeight_;
};

// The keys "select" and "image" must match the names tested in buildRowCell; renaming one on one
// side only would lose the tick boxes or the pictures. The name column is the one given no width.
ColumnEntries productColumns() {
    const S& s = S::current();
    return {{"select", ColumnConfig{std::string(), 84.0, {}}},
            {"image", ColumnConfig{s.product_finder_column_title_image(), 80.0, {}}},
            {"code", ColumnConfig{s.product_finder_column_title_product_code(), 128.0, {}}},
            {"name", ColumnConfig{s.product_finder_column_title_product_name(), {}, {}}},
            {"unit", ColumnConfig{s.product_finder_column_title_unit(), 64.0, {}}},
            {"price", ColumnConfig{s.product_finder_column_title_price(), 128.0, {}}},
            {"inventory", ColumnConfig{s.product_finder_column_title_inventory(), 64.0, {}}}};
}

}  // namespace

SearchProductTable::SearchProductTable(std::shared_ptr<SearchProductTableManager> manager, SearchProductCubit& cubit,
                                       std::shared_ptr<StoreWorker> worker, QWidget* parent)
    : FinderTableOver(std::move(manager), cubit, std::move(worker), QStringLiteral("productTable"), parent) {
    setObjectName(QStringLiteral("SearchProductTable"));
}

// A new source gets the same manager as the one before it, so products ticked under an earlier
// term still show as ticked.
std::shared_ptr<TableSource> SearchProductTable::sourceFor(const BasicQuery& query, BackgroundCalls calls,
                                                           int rowHeight) {
    return std::make_shared<SearchProductDataSource>(query, manager_, std::move(calls), rowHeight);
}

SearchProductDialog::SearchProductDialog(QWidget* context, const LookUpScope& scope)
    : FinderDialog(context),
      searchController_(new TextEditingController(QString(), this)),
      cubit_(std::make_unique<SearchProductCubit>(delay())),
      manager_(std::make_shared<SearchProductTableManager>(productColumns(), scope.products)) {
    setObjectName(QStringLiteral("SearchProductDialog"));
    const S& s = S::current();

    // The table comes before the search field because it makes that field. It works on the cubit
    // by reference, while the dialog owns the cubit.
    table_ = new SearchProductTable(manager_, *cubit_, scope.worker);
    searchField_ =
        table_->makeSearchField(searchController_, text(s.search_product_dialog_enter_code_or_scan_hint()),
                                [this](const QString& typed) { cubit_->changeSearchTerm(typed.toStdString()); });

    CustomButtonParams cancel;
    cancel.label = text(s.memberFinderDialog_button_cancel());
    cancel.iconAsset = QString::fromLatin1(AppAssets::icBack);
    cancel.iconAlignment = IconAlignment::start;
    // Ending without a value is what makes open report a cancelled search.
    cancel.onPressed = [this] { finish(std::nullopt); };
    cancel_ = new CustomButton(std::move(cancel));
    // The 1 only says that Select was pressed; the products themselves are fetched through picked
    // when the dialog ends.
    select_ = makeSelectButton([this] { finish(1); });
    layOut({.title = s.product_finder_title(),
            .searchField = searchField_,
            .betweenFieldAndTable = new IgnoreKeyboardWidget,
            .table = table_,
            .cancel = cancel_,
            .select = select_});
}

SearchProductDialog::~SearchProductDialog() = default;

SearchProductDialog* SearchProductDialog::open(QWidget* context, const LookUpScope& scope, Done done) {
    auto* dialog = new SearchProductDialog(context, scope);
    // A QPointer turns null when the dialog is deleted, so the callback can tell whether there is
    // still a dialog to ask for its products.
    QPointer<SearchProductDialog> ending(dialog);
    dialog->openWith([ending, done = std::move(done)](ModalDialog::Result result) {
        if (!done) return;
        // Select with no ticks still passes this test and yields an empty list, which the caller
        // can tell from the empty optional of a cancel.
        if (result && ending) {
            done(ending->picked());
        } else {
            done(std::nullopt);
        }
    });
    return dialog;
}

// The rows are stored as new ProductDto objects, so the list stays valid after the dialog and its
// manager are gone. Its order is the one listSelectedItem returns.
std::vector<ProductDto> SearchProductDialog::picked() const {
    std::vector<ProductDto> products;
    for (const SearchProductDto& row : manager_->listSelectedItem()) products.push_back(row);
    return products;
}

}  // namespace pos
