#pragma once

#include <memory>

#include "application/auth/auth_cubit.h"
#include "application/auth/auth_navigation_cubit.h"
#include "application/background_calls.h"
#include "application/catalog/enter_money_customer_service.h"
#include "application/printing/peripheral_service.h"
#include "application/sale/check_out_history_service.h"
#include "application/store_operation/app_bar_opening_process_cubit.h"
#include "application/store_operation/closed_store_process_service.h"
#include "application/store_operation/closing_process_cubit.h"
#include "application/store_operation/money_withdrawal_cubit.h"
#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "domain/repositories/employee_repository.h"
#include "domain/repositories/mock_changed_price_set_by_member_repository.h"
#include "domain/repositories/mock_contract_price_set_by_member_repository.h"
#include "domain/repositories/mock_event_repository.h"
#include "domain/repositories/mock_pos_info_repository.h"
#include "domain/repositories/mock_unpaid_bill_repository.h"
#include "domain/repositories/report_repository.h"
#include "platform/clock.h"
#include "platform/serial_worker.h"
#include "platform/store_worker.h"

class QObject;

namespace pos {

// What the pages of the store's day are given: the opening and its device
// check, the withdrawal, the money entered for unpaid orders, the closing,
// the closed-store dashboard and the sale report.
struct StoreDayScope {
    std::shared_ptr<AuthNavigationCubit> navigation;
    std::shared_ptr<AuthCubit> auth;
    std::shared_ptr<StoreWorker> worker;  // every database step runs there
    std::shared_ptr<const Clock> clock;   // the app bars' time, the opening's days, the closing's figures
    AppBarOpeningProcessCubit::Services appBarServices;
    AppBarSources appBar;  // the clock and store name of the pages' bars
    MoneyWithdrawalCubit::Services withdrawalServices;
    ClosingProcessCubit::Services closingServices;
    // The opening's device check: detection test-prints and waits, so it
    // runs on the print worker, never the store worker.
    std::shared_ptr<PeripheralService> peripherals;
    std::shared_ptr<SerialWorker> deviceWorker;
    // The unpaid-orders lookup: its debtors and a debtor's orders.
    std::shared_ptr<EnterMoneyCustomerService> enterMoneyCustomers;
    std::shared_ptr<CheckOutHistoryService> checkOutHistory;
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

    // Database steps whose results come back to `context` on the UI thread,
    // and are dropped once it is gone.
    BackgroundCalls callsFor(QObject* context) const;
    // The same for device detection, on the device worker.
    BackgroundCalls deviceCallsFor(QObject* context) const;
};

}  // namespace pos
