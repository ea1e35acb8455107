#pragma once

#include <memory>

#include <QWidget>

#include "application/catalog/search_customer_cubit.h"
#include "application/catalog/search_customer_table_manager.h"
#include "domain/dtos/enter_money_customer_dto.h"
#include "platform/subscription.h"

namespace pos {

struct StoreDayScope;
class AppTextFormField;
class BaseDataTable;
class CustomButton;
class TextEditingController;

// The unpaid-orders lookup's table: rebuilt, and loaded from its first page,
// for each new query; more rows come when the list is scrolled to its end.
// Its "Detail" cells open the debtor's page.
class DebtorTable : public QWidget {
    Q_OBJECT
public:
    DebtorTable(std::shared_ptr<const StoreDayScope> scope,
                std::shared_ptr<SearchCustomerTableManager<EnterMoneyCustomerDto>> manager, SearchCustomerCubit& cubit,
                QWidget* parent = nullptr);
    ~DebtorTable() override;

    BaseDataTable* table() const { return table_; }
    SearchCustomerTableManager<EnterMoneyCustomerDto>& manager() const { return *manager_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild(const BasicQuery& query);

    std::shared_ptr<const StoreDayScope> scope_;
    std::shared_ptr<SearchCustomerTableManager<EnterMoneyCustomerDto>> manager_;
    SearchCustomerCubit& cubit_;
    Subscription listening_;
    BaseDataTable* table_ = nullptr;
};

// The customers with unpaid orders: a search field, the paged table of them
// with their number of unpaid orders, and Close. Stores nothing.
class EnterMoneyPage : public QWidget {
    Q_OBJECT
public:
    explicit EnterMoneyPage(const StoreDayScope& scope, QWidget* parent = nullptr);
    ~EnterMoneyPage() override;

    SearchCustomerCubit& cubit() const { return *cubit_; }
    DebtorTable* debtorTable() const { return table_; }
    AppTextFormField* searchField() const { return searchField_; }
    TextEditingController* searchController() const { return searchController_; }
    QWidget* searchButton() const { return searchButton_; }
    CustomButton* closeButton() const { return close_; }

private:
    std::shared_ptr<const StoreDayScope> scope_;
    TextEditingController* searchController_;
    std::unique_ptr<SearchCustomerCubit> cubit_;
    AppTextFormField* searchField_ = nullptr;
    QWidget* searchButton_ = nullptr;
    DebtorTable* table_ = nullptr;
    CustomButton* close_ = nullptr;
};

}  // namespace pos
