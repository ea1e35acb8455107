/*
 * Lets the user find a member by a search term and hands the chosen one to a callback. Typing goes
 * to the cubit, whose published query makes the table build a new data source; that source reads
 * pages through the manager and puts a tick box in each row. The boxes and the Select button meet
 * only in the manager, which holds the selected member. Select copies that member into chosen_
 * before the dialog finishes, because the callback set in open reads it from there.
 */
#include "presentation/shared_feature/member_finder/search_customer_dialog.h"

#include <algorithm>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "application/catalog/customer_service.h"
#include "application/tables/base_pagination_data_source.h"
#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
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

namespace pos::member_finder {
namespace {

// A member's round tick: ticked only while its member is the one selected,
// so ticking another unticks it; ticking it again keeps it selected.
class CustomerCheckBox final : public SelectionBox {
public:
    // The box keeps a plain pointer to the manager, which must therefore outlive it. A click only
    // reports the member to the manager, and the manager's answer sets the tick, so boxes of other
    // rows follow the same selection.
    CustomerCheckBox(SearchCustomerTableManager<CustomerDto>& manager, CustomerDto member)
        : SelectionBox(Shape::circle) {
        setObjectName(QStringLiteral("_CustomerCheckBox"));
        // The id has to be read before the next statement moves the member into the click handler.
        following_ = manager.listenIsSelected(member.id(), [this](bool selected) { setChecked(selected); });
        connect(this, &QAbstractButton::clicked, this,
                [manager = &manager, member = std::move(member)] { manager->setSelectedItem(member); });
    }

private:
    Subscription following_;
};

class SearchCustomerDataSource final
    : public CellBuildingDataSource<BasePaginationDataSource<CustomerDto, BasicQuery>> {
public:
    // The base class is initialised first and gets a copy of the manager pointer; only then is the
    // parameter moved into manager_.
    SearchCustomerDataSource(BasicQuery query, std::shared_ptr<SearchCustomerTableManager<CustomerDto>> manager,
                             BackgroundCalls calls)
        : CellBuildingDataSource(std::move(query), manager, std::move(calls)), manager_(std::move(manager)) {}

    QWidget* buildRowCell(const CellContentBuilderObject<CustomerDto>& content) override {
        // The name must match the first key in memberColumns. Other columns get no widget of their
        // own.
        if (content.cell.columnName != "select") return nullptr;
        return new CustomerCheckBox(*manager_, content.row);
    }

private:
    std::shared_ptr<SearchCustomerTableManager<CustomerDto>> manager_;
};

ColumnEntries memberColumns() {
    const S& s = S::current();
    // Only the tick column has a set width, 50; the others leave theirs empty. The titles are read
    // once, when the dialog is built.
    return {{"select", ColumnConfig{std::string(), 50.0, {}}},
            {"name", ColumnConfig{s.memberFinderDialog_textField_name(), {}, {}}},
            {"code", ColumnConfig{s.memberFinderDialog_textField_memberCode_Title(), {}, {}}},
            {"phone", ColumnConfig{s.memberFinderDialog_textField_phoneNumber(), {}, {}}}};
}

}  // namespace

FoundMembersTable::FoundMembersTable(std::shared_ptr<SearchCustomerTableManager<CustomerDto>> manager,
                                     SearchCustomerCubit& cubit, std::shared_ptr<StoreWorker> worker, QWidget* parent)
    : FinderTableOver(std::move(manager), cubit, std::move(worker), QStringLiteral("memberTable"), parent) {
    setObjectName(QStringLiteral("FoundMembersTable"));
}

std::shared_ptr<TableSource> FoundMembersTable::sourceFor(const BasicQuery& query, BackgroundCalls calls, int) {
    // The row height is not used here. Each query gets its own source, but they all share
    // manager_, which is why a selection outlasts a change of term.
    return std::make_shared<SearchCustomerDataSource>(query, manager_, std::move(calls));
}

QString FoundMembersTable::promptText() const { return QString::fromStdString(S::current().inf_com_007()); }

SearchCustomerDialog::SearchCustomerDialog(QWidget* context, const LookUpScope& scope)
    : FinderDialog(context),
      searchController_(new TextEditingController(QString(), this)),
      cubit_(std::make_unique<SearchCustomerCubit>(delay())),
      manager_(std::make_shared<SearchCustomerTableManager<CustomerDto>>(
          memberColumns(), CustomerService::kPageSize,
          [members = scope.members](const std::optional<std::string>& term, int page) {
              // The lambda holds its own reference to the member service, so it does not depend on
              // the scope object outliving the constructor.
              return members->searchPage(term, page);
          })) {
    setObjectName(QStringLiteral("SearchCustomerDialog"));
    const S& s = S::current();

    // The table comes before the search field because the table makes the field and handles its
    // Enter key. Both start without a parent and are placed by layOut at the end.
    table_ = new FoundMembersTable(manager_, *cubit_, scope.worker);
    searchField_ =
        table_->makeSearchField(searchController_, text(s.placeholder_search_member()),
                                [this](const QString& typed) { cubit_->changeSearchTerm(typed.toStdString()); });

    CustomButtonParams cancel;
    cancel.label = text(s.product_finder_cancel());
    cancel.onPressed = [this] { finish(std::nullopt); };
    cancel_ = new CustomButton(std::move(cancel));
    select_ = makeSelectButton([this] {
        // Before a member is selected, Select does nothing.
        if (!manager_->selectedItem()) return;
        // The member must be stored before finish is called. The 1 carries no meaning beyond being
        // a result at all: open only tests whether there is one, and Cancel gives none.
        chosen_ = manager_->selectedItem();
        finish(1);
    });
    layOut({.title = s.memberFinderDialog_appBar_title(),
            .searchField = searchField_,
            .table = table_,
            .cancel = cancel_,
            .select = select_});
}

SearchCustomerDialog::~SearchCustomerDialog() = default;

SearchCustomerDialog* SearchCustomerDialog::open(QWidget* context, const LookUpScope& scope, Done done) {
    auto* dialog = new SearchCustomerDialog(context, scope);
    // The callback may run when the dialog is already gone. The guarded pointer is then null, and
    // the caller hears that no member was chosen instead of chosen_ being read from a deleted
    // object.
    QPointer<SearchCustomerDialog> ending(dialog);
    dialog->openWith([ending, done = std::move(done)](ModalDialog::Result result) {
        if (!done) return;
        // Both conditions are needed: a result tells Select from Cancel, and a live dialog is
        // where the member is read.
        if (result && ending) {
            done(ending->chosen_);
        } else {
            done(std::nullopt);
        }
    });
    return dialog;
}

}  // namespace pos::member_finder
