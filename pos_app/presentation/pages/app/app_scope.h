#pragma once

#include <memory>

#include "application/auth/auth_cubit.h"
#include "application/auth/auth_navigation_cubit.h"
#include "application/background_calls.h"
#include "application/catalog/contract_unit_price_service.h"
#include "application/catalog/customer_service.h"
#include "application/catalog/enter_money_customer_service.h"
#include "application/catalog/find_negotiable_product_service.h"
#include "application/catalog/get_flyer_service.h"
#include "application/catalog/product_detail_cubit.h"
#include "application/catalog/product_service.h"
#include "application/printing/peripheral_service.h"
#include "application/register/find_store_service.h"
#include "application/register/register_setup_service.h"
#include "application/sale/cash_method_cubit.h"
#include "application/sale/check_out_cubit.h"
#include "application/sale/check_out_history_service.h"
#include "application/sale/list_price_cubit.h"
#include "application/sale/order_detail_service.h"
#include "application/sale/process_check_out_cubit.h"
#include "application/sale/revenue_stat_service.h"
#include "application/store_operation/app_bar_opening_process_cubit.h"
#include "application/store_operation/closed_store_process_service.h"
#include "application/store_operation/closing_process_cubit.h"
#include "application/store_operation/money_withdrawal_cubit.h"
#include "domain/entities/connection_state.h"
#include "domain/repositories/employee_repository.h"
#include "domain/repositories/local_product_repository.h"
#include "domain/repositories/mock_changed_price_set_by_member_repository.h"
#include "domain/repositories/mock_contract_price_set_by_member_repository.h"
#include "domain/repositories/mock_event_repository.h"
#include "domain/repositories/mock_pos_info_repository.h"
#include "domain/repositories/mock_unpaid_bill_repository.h"
#include "domain/repositories/report_repository.h"
#include "platform/state_holder.h"
#include "platform/store_worker.h"

class QObject;

namespace pos {

class PrintInvoiceManagement;
class ServiceRegistry;

// What every screen below the application screen is given: the three
// app-wide state holders and the services from which a screen makes its own
// holders. The holders live as long as the program.
struct AppScope {
    std::shared_ptr<AuthNavigationCubit> navigation;
    std::shared_ptr<AuthCubit> auth;
    std::shared_ptr<StateHolder<ConnectionState>> connection;  // none: no connection notices
    AuthCubit::Services authServices;                          // of the login forms' own holders
    AppBarOpeningProcessCubit::Services appBarServices;
    MoneyWithdrawalCubit::Services withdrawalServices;
    ClosingProcessCubit::Services closingServices;
    // The unpaid-orders lookup: its debtors and a debtor's orders.
    std::shared_ptr<EnterMoneyCustomerService> enterMoneyCustomers;
    std::shared_ptr<CheckOutHistoryService> checkOutHistory;
    // A stored sale's detail and the receipt printing that reprints it.
    std::shared_ptr<OrderDetailService> orderDetails;
    std::shared_ptr<PrintInvoiceManagement> printing;
    // The closed-store dashboard's demonstration figures and tables, in memory.
    std::shared_ptr<ClosedStoreProcessService> closedStoreProcess;
    struct DemoRepositories {
        std::shared_ptr<MockPosInfoRepository> registers;
        std::shared_ptr<MockChangedPriceSetByMemberRepository> changedPrices;
        std::shared_ptr<MockContractPriceSetByMemberRepository> contractPrices;
        std::shared_ptr<MockEventRepository> events;
        std::shared_ptr<MockUnpaidBillRepository> unpaidBills;
        // The sale report's rows and its employee list.
        std::shared_ptr<ReportRepository> reports;
        std::shared_ptr<EmployeeRepository> employees;
    };
    DemoRepositories demo;
    std::shared_ptr<StoreWorker> worker;  // every database step runs there
    // The device check: detection test-prints and waits, so it runs on the
    // print worker, never the store worker.
    std::shared_ptr<PeripheralService> peripherals;
    std::shared_ptr<SerialWorker> deviceWorker;
    // The sale: the checkout's holders are made by its page from these.
    CheckOutCubit::Services checkOutServices;
    ProcessCheckOutCubit::Services processCheckOutServices;
    // The checkout's finders: the product search and the member search.
    std::shared_ptr<ProductService> products;
    std::shared_ptr<CustomerService> members;
    CashMethodCubit::Services cashServices;
    ProductDetailCubit::Services productDetailServices;
    // Price negotiation: the form's holder, its product list and the contract-price tab.
    struct Negotiation {
        ListPriceCubit::Services prices;
        std::shared_ptr<FindNegotiableProductService> products;
        std::shared_ptr<ContractUnitPriceService> contractPrices;
    };
    Negotiation negotiation;
    std::shared_ptr<SerialWorker> networkWorker;  // the store server's calls
    // The checkout's member figures, and today's flyers.
    std::shared_ptr<RevenueStatService> revenueStats;
    std::shared_ptr<GetFlyerService> flyers;
    // The register setup and the peripheral settings: their saves and the store list.
    std::shared_ptr<RegisterSetupService> setup;
    std::shared_ptr<FindStoreService> stores;

    // Database steps whose results come back to `context` on the UI thread,
    // and are dropped once it is gone.
    BackgroundCalls callsFor(QObject* context) const;
    // The same for device detection, on the device worker.
    BackgroundCalls deviceCallsFor(QObject* context) const;
    // The same for the store server, on the network worker.
    BackgroundCalls networkCallsFor(QObject* context) const;

    // A login holder of a login dialog or page of its own; its login moves
    // the window as the app-wide one does.
    std::unique_ptr<AuthCubit> newAuthCubit(QObject* context) const;

    // The holders and services start-up has registered; the holders are made
    // here unless they already are.
    static AppScope fromRegistry(ServiceRegistry& registry);
};

}  // namespace pos
