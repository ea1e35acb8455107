#pragma once

#include <memory>

#include <QWidget>

#include "application/store_operation/sale_report_cubit.h"
#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "domain/repositories/employee_repository.h"
#include "domain/repositories/report_repository.h"
#include "platform/store_worker.h"
#include "platform/subscription.h"

class QStackedLayout;

namespace pos {

class BaseDataTable;
class DropDownSearchBoxBase;
class PriceCard;
class SearchBox;

// The sale report's repositories, the worker its table's pages are read on
// and its app bar's sources; the report runs on demonstration data.
struct SaleReportSources {
    std::shared_ptr<ReportRepository> reports;
    std::shared_ptr<EmployeeRepository> employees;
    std::shared_ptr<StoreWorker> worker;
    AppBarSources appBar;
};

// The sale report's table: rebuilt for the first applied criteria after a
// load, paged by 10 over the report repository, read on `worker`; each answer
// shows after the repository's delay, on a timer of the UI thread.
class SaleReportDataTable : public QWidget {
    Q_OBJECT
public:
    SaleReportDataTable(SaleReportCubit& cubit, std::shared_ptr<ReportRepository> reports,
                        std::shared_ptr<StoreWorker> worker, QWidget* parent = nullptr);
    ~SaleReportDataTable() override;

    BaseDataTable* table() const { return table_; }
    int builds() const { return builds_; }

private:
    void build(const BaseState<SaleReportState>& state);

    SaleReportCubit& cubit_;
    std::shared_ptr<ReportRepository> reports_;
    std::shared_ptr<StoreWorker> worker_;
    Subscription listening_;
    QStackedLayout* stack_ = nullptr;
    BaseDataTable* table_ = nullptr;
    std::shared_ptr<void> manager_;
    int builds_ = 0;
};

// Revenue per product with a search, filter drop-downs, four summary cards
// and the paged report table. Nothing here stores or prints anything.
class SellingReportPage : public QWidget {
    Q_OBJECT
public:
    explicit SellingReportPage(SaleReportSources sources, QWidget* parent = nullptr);
    ~SellingReportPage() override;

    SaleReportCubit& cubit() const { return *cubit_; }
    SearchBox* searchBox() const { return searchBox_; }
    const QList<PriceCard*>& priceCards() const { return cards_; }
    DropDownSearchBoxBase* supplierBox() const { return supplier_; }
    DropDownSearchBoxBase* employeeBox() const { return employee_; }
    SaleReportDataTable* reportTable() const { return table_; }

private:
    QWidget* appBar();
    QWidget* utilitiesBar();
    QWidget* optionGrid();
    QWidget* cardsRow();
    QWidget* smallTitle();

    SaleReportSources sources_;
    std::unique_ptr<SaleReportCubit> cubit_;
    SearchBox* searchBox_ = nullptr;
    QList<PriceCard*> cards_;
    DropDownSearchBoxBase* supplier_ = nullptr;
    DropDownSearchBoxBase* employee_ = nullptr;
    SaleReportDataTable* table_ = nullptr;
};

}  // namespace pos
