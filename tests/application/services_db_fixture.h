#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/register/register_rows.h"
#include "domain/core/date_time.h"
#include "generated/s.h"
#include "infrastructure/impl_repositories/local_activity_log_order_links_repository_impl.h"
#include "infrastructure/impl_repositories/local_activity_log_user_links_repository_impl.h"
#include "infrastructure/impl_repositories/local_activity_logs_repository_impl.h"
#include "infrastructure/impl_repositories/local_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_files_repository_impl.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/impl_repositories/local_search_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_store_info_repository_impl.h"
#include "infrastructure/impl_repositories/local_user_repository_impl.h"
#include "infrastructure/impl_repositories/local_withdrawal_repository_impl.h"
#include "infrastructure/impl_repositories/sales_db_fixture.h"
#include "platform/clock.h"
#include "platform/device_info.h"
#include "platform/service_registry.h"
#include "startup/repository_registration.h"
#include "startup/service_registration.h"
#include "support/manual_clock.h"
#include "support/message_state.h"

namespace pos::test {

// A machine whose ids are whatever the test says.
class FixedDeviceInfo : public DeviceInfo {
public:
    explicit FixedDeviceInfo(std::string deviceId, std::string productId = "test-machine")
        : deviceId_(std::move(deviceId)), productId_(std::move(productId)) {}
    std::string deviceId() const override { return deviceId_; }
    std::string productId() const override { return productId_; }

private:
    std::string deviceId_;
    std::string productId_;
};

template <typename Interface, typename Impl>
void bindRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<Interface>([](ServiceRegistry& r) { return std::make_shared<Impl>(r); });
}

// What start-up registers for the register services: the data layer's own
// repositories, the local ones beside them, the clock (the test's when given,
// else a stopped one, which is answered) and the machine.
inline std::shared_ptr<ManualClock> registerRegisterServices(ServiceRegistry& registry, const std::string& deviceId,
                                                             const std::shared_ptr<Clock>& ownClock = nullptr) {
    RepositoryRegistration::initialize(registry);
    bindRepository<LocalUserRepository, LocalUserRepositoryImpl>(registry);
    bindRepository<LocalProductRepository, LocalProductRepositoryImpl>(registry);
    bindRepository<LocalCustomerRepository, LocalCustomerRepositoryImpl>(registry);
    bindRepository<LocalSearchCustomerRepository, LocalSearchCustomerRepositoryImpl>(registry);
    bindRepository<LocalStoreInfoRepository, LocalStoreInfoRepositoryImpl>(registry);
    bindRepository<LocalFilesRepository, LocalFilesRepositoryImpl>(registry);
    bindRepository<LocalActivityLogsRepository, LocalActivityLogsRepositoryImpl>(registry);
    bindRepository<LocalActivityLogUserLinksRepository, LocalActivityLogUserLinksRepositoryImpl>(registry);
    bindRepository<LocalActivityLogOrderLinksRepository, LocalActivityLogOrderLinksRepositoryImpl>(registry);
    bindRepository<LocalWithdrawalRepository, LocalWithdrawalRepositoryImpl>(registry);
    auto clock = ownClock ? nullptr : std::make_shared<ManualClock>(DateTime::local(2024, 3, 1, 9).toTimePoint());
    registry.registerInstance<Clock>(ownClock ? ownClock : clock);
    registry.registerInstance<DeviceInfo>(std::make_shared<FixedDeviceInfo>(deviceId));
    ServiceRegistration::initialize(registry);
    return clock;
}

// A store's database with this machine's register services over it, messages
// in English; each test adds the rows it needs or the demonstration data.
class ServicesDbTest : public SalesDbTest {
protected:
    static constexpr const char* kDevice = "machine-a";

    void SetUp() override {
        SalesDbTest::SetUp();
        clock = registerRegisterServices(registry, kDevice);
        S::load(Locale{"en", {}, {}});
    }
    void TearDown() override { test::MessageState::reset(); }

    void loadDemonstrationData() { db.exec(storeSqlFile("demo_data.sql")); }

    template <typename T>
    T& service() {
        return registry.get<T>();
    }

    // Rows through a connection of the test's own, for fixtures with values.
    void exec(const std::string& text) { db.exec(text); }

    // A change of this register's row past PosService, which alone writes it
    // in the program: the kept copy is dropped, as that service's writes drop it.
    void changeRegisterRow(const std::string& text) {
        exec(text);
        registry.get<RegisterRows>().forget();
    }

    std::shared_ptr<ManualClock> clock;
};

}  // namespace pos::test
