#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "application/catalog/search_product_cubit.h"
#include "application/catalog/search_product_table_manager.h"
#include "domain/dtos/product_dto.h"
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

// The product finder's table area (FinderTable) over the products the term
// finds; the ticks are kept whatever the term.
class SearchProductTable : public FinderTableOver<SearchProductCubit, SearchProductTableManager> {
    Q_OBJECT
public:
    SearchProductTable(std::shared_ptr<SearchProductTableManager> manager, SearchProductCubit& cubit,
                       std::shared_ptr<StoreWorker> worker, QWidget* parent = nullptr);

protected:
    std::shared_ptr<TableSource> sourceFor(const BasicQuery& query, BackgroundCalls calls, int rowHeight) override;
};

// The product finder: products found by name or code (typed or scanned into
// its field) are ticked in its table, under one term or several; "Select"
// ends it with the ticked products in the order they were first ticked (none
// ticked: an empty list), "Cancel" with nothing. The search field keeps the
// keyboard focus, so a code scanned while the finder is open is searched.
class SearchProductDialog : public FinderDialog {
    Q_OBJECT
public:
    // The ticked products; none when cancelled.
    using Done = std::function<void(std::optional<std::vector<ProductDto>> picked)>;

    SearchProductDialog(QWidget* context, const LookUpScope& scope);
    ~SearchProductDialog() override;

    // Opens the finder over the window of `context`; `done` hears how it ended, once.
    static SearchProductDialog* open(QWidget* context, const LookUpScope& scope, Done done);

    SearchProductCubit& cubit() const { return *cubit_; }
    SearchProductTableManager& manager() const { return *manager_; }
    AppTextFormField* searchField() const { return searchField_; }
    TextEditingController* searchController() const { return searchController_; }
    SearchProductTable* resultTable() const { return table_; }
    CustomButton* cancelButton() const { return cancel_; }
    CustomButton* selectButton() const { return select_; }

    // The products ticked so far, in the order they were first ticked.
    std::vector<ProductDto> picked() const;

private:
    TextEditingController* searchController_;
    std::unique_ptr<SearchProductCubit> cubit_;
    std::shared_ptr<SearchProductTableManager> manager_;
    AppTextFormField* searchField_ = nullptr;
    SearchProductTable* table_ = nullptr;
    CustomButton* cancel_ = nullptr;
    CustomButton* select_ = nullptr;
};

}  // namespace pos
