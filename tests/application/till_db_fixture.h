#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/catalog/strategy_product_service.h"
#include "application/printing/peripheral_service.h"
#include "application/register/activity_logs_service.h"
#include "application/register/register_setup_service.h"
#include "application/sale/reserved_service.h"
#include "application/sale/sale_db_fixture.h"
#include "application/store_operation/withdrawal_service.h"
#include "domain/repositories/local_withdrawal_repository.h"
#include "platform/service_registry.h"
#include "support/breakable_links.h"
#include "support/commit_cutting_relay.h"
#include "support/manual_clock.h"

namespace pos::test {

// A second register whose connection runs through a relay that can cut the
// COMMIT of its next write, with a cashier logged in on it: an open activity
// log with a working period, and a cart of two teas. Its sessions are named
// "till", so that another session can end them.
class TillDbTest : public SaleDbTest {
public:
    using SaleDbTest::committed;
    using SaleDbTest::count;

    static constexpr const char* kTeaCode = "4901234567894";
    static constexpr const char* kTillSessions = "till";

protected:
    void SetUp() override {
        SaleDbTest::SetUp();
        product(101, kTeaCode, 1000);
        relay = CommitCuttingRelay::toTestServer();
        till =
            anotherRegister("machine-b", "レジ2",
                            relay->conninfo(db.name()) + " application_name=" + std::string(kTillSessions), tillClock);
        tillPos = till->get<PosService>().requireCurrent();
        logs().update(tillPos.idRM, 1, 5);
        twoTeas = cartOf({row(kTeaCode, 2)});
    }

public:
    ActivityLogsService& logs() { return till->get<ActivityLogsService>(); }
    ReservedService& held() { return till->get<ReservedService>(); }

    // One press of "Confirmation" on the withdrawal page, with its key.
    WithdrawalDto withdraw(const std::string& key, int64_t amount = 3000) {
        WithdrawalService withdrawals(till->getShared<LocalWithdrawalRepository>(),
                                      till->getShared<TransactionRunner>(), till->getShared<Clock>());
        return withdrawals.saveWithdrawData(logs().getCurrent(), logs().getCurrentActivityLogUser(), amount, "両替",
                                            tillPos, cashier(), key);
    }
    void hold(const std::string& key) {
        ASSERT_TRUE(held().saveReservedData(cashier(), member(), twoTeas, tillPos, key));
    }
    // The till's clock moves on after a closing and a login, as a till's does:
    // a day's log opened at the very moment the last one was would be told
    // apart from it only by its random id.
    void close(const std::string& key, int64_t counted = 12000) {
        logs().closingProcess(counted, tillPos.idRM, key);
        tillClock->advance(std::chrono::seconds(1));
    }
    // A cashier logs in on the till (user 6 unless told).
    void logIn(const std::string& key, int64_t userId = 6) {
        logs().update(tillPos.idRM, 1, userId, key);
        tillClock->advance(std::chrono::seconds(1));
    }
    // "Save" of the negotiation form: a member's price for the tea.
    StrategyProductDto negotiate(const std::string& key, int64_t price = 900) {
        StrategyProductDto::Values values;
        values.productCodeRM = kTeaCode;
        values.createdStrategyUserCodeRM = kCashierCode;
        values.newPriceRM = price;
        values.customerCodeRM = kMember;
        values.createdStrategyStoreCodeRM = "S001";
        return till->get<StrategyProductService>().insert(
            StrategyProductDto::create(std::move(values), DateTime::local(2024, 3, 1, 9)), key);
    }
    // The saves of the setup and of the peripheral settings, on the till.
    RegisterSetupService setup() {
        auto peripherals =
            std::make_shared<PeripheralService>(std::make_shared<BreakableLinks>(*till), nullptr, nullptr, nullptr);
        return RegisterSetupService(till->getShared<PosService>(), peripherals, till->getShared<TransactionRunner>());
    }
    // "Save" of the peripheral settings with a scanner and a printer; the
    // save's content is its key.
    void saveDevices() {
        setup().saveDevices({PeripheralDto{.nameRM = "Scanner", .productIdRM = 1, .vendorIdRM = 0x1234},
                             PeripheralDto{.nameRM = "Receipt", .printerIdRM = "Receipt"}});
    }

    std::unique_ptr<CommitCuttingRelay> relay;
    std::unique_ptr<ServiceRegistry> till;
    std::shared_ptr<ManualClock> tillClock =
        std::make_shared<ManualClock>(DateTime::local(2024, 3, 1, 9).toTimePoint());
    PosDto tillPos;
    Cart twoTeas;
};

}  // namespace pos::test
