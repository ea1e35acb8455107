#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QWidget>

#include "application/catalog/search_customer_cubit.h"
#include "application/catalog/search_customer_table_manager.h"
#include "domain/dtos/customer_dto.h"
#include "platform/subscription.h"
#include "presentation/shared_feature/finder_dialog.h"
#include "presentation/shared_feature/finder_table.h"

class QLabel;

namespace pos {
struct LookUpScope;
class AppTextFormField;
class CustomButton;
class StoreWorker;
class TextEditingController;
}  // namespace pos

namespace pos::member_finder {

// The member finder's table area (FinderTable) over the members the term
// finds; the selection is kept whatever the term.
class FoundMembersTable : public FinderTableOver<SearchCustomerCubit, SearchCustomerTableManager<CustomerDto>> {
    Q_OBJECT
public:
    FoundMembersTable(std::shared_ptr<SearchCustomerTableManager<CustomerDto>> manager, SearchCustomerCubit& cubit,
                      std::shared_ptr<StoreWorker> worker, QWidget* parent = nullptr);

protected:
    std::shared_ptr<TableSource> sourceFor(const BasicQuery& query, BackgroundCalls calls, int rowHeight) override;
    // The member finder says "Data is empty" until something is typed.
    QString promptText() const override;
};

// The member finder: members found by part of their name, code or phone
// number (typed or scanned into its field), one of them selected in the
// table; "Select" ends it with that member (and does nothing before one is
// selected), "Cancel" with nothing. The search field keeps the keyboard
// focus, so a card scanned while the finder is open is searched.
class SearchCustomerDialog : public FinderDialog {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<CustomerDto> member)>;

    SearchCustomerDialog(QWidget* context, const LookUpScope& scope);
    ~SearchCustomerDialog() override;

    // Opens the finder over the window of `context`; `done` hears how it ended, once.
    static SearchCustomerDialog* open(QWidget* context, const LookUpScope& scope, Done done);

    SearchCustomerCubit& cubit() const { return *cubit_; }
    SearchCustomerTableManager<CustomerDto>& manager() const { return *manager_; }
    AppTextFormField* searchField() const { return searchField_; }
    TextEditingController* searchController() const { return searchController_; }
    FoundMembersTable* resultTable() const { return table_; }
    CustomButton* cancelButton() const { return cancel_; }
    CustomButton* selectButton() const { return select_; }

private:
    TextEditingController* searchController_;
    std::unique_ptr<SearchCustomerCubit> cubit_;
    std::shared_ptr<SearchCustomerTableManager<CustomerDto>> manager_;
    std::optional<CustomerDto> chosen_;
    AppTextFormField* searchField_ = nullptr;
    FoundMembersTable* table_ = nullptr;
    CustomButton* cancel_ = nullptr;
    CustomButton* select_ = nullptr;
};

}  // namespace pos::member_finder
