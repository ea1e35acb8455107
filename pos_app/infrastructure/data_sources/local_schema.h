#pragma once

#include <functional>
#include <memory>
#include <string>

#include "infrastructure/tablequery/postgres_access.h"
#include "infrastructure/tablequery/table_declaration.h"
#include "platform/service_registry.h"

namespace pos {

// Brings the store's database to the register's schema at every start.
// Every statement is guarded, so running it again changes nothing.
class LocalSchema {
public:
    // Once the tables exist `registerReadyDataSources` runs, if given, and the
    // data sources of users, stores, peripherals and products that are not
    // registered yet are registered as ready-made instances.
    explicit LocalSchema(ServiceRegistry& registry, std::function<void()> registerReadyDataSources = {});

    // Fails with the first failure of any step but the late orders column.
    void initializeLocalDataSource();

    // The routine's registration step alone, for a database whose schema is
    // already complete: the callback, then the four ready-made data sources
    // not registered yet.
    void registerReadyDataSources();

    void removeTriggers();
    // Never fails: the failure is logged.
    void alterTotalFlyerDiscountColumn();

    // The held-cart tables' keys: the link rows go with their cart, and a
    // coupon link takes its id from a sequence. Stops at the first failure.
    void prepareHeldCartTables();

private:
    PostgresAccess& access() const { return registry_.get<PostgresAccess>(); }
    void create(const TableDeclaration& table) const;
    void createLookupIndexes();
    void addConstraintToReservedProductLinkTable();
    void addIdConstraintToReservedCouponLinkTable();
    void addConstraintToReservedCouponLinkTable();
    template <typename DataSource>
    void registerReady() {
        if (!registry_.isRegistered<DataSource>()) registry_.registerInstance(std::make_shared<DataSource>(registry_));
    }

    ServiceRegistry& registry_;
    std::function<void()> registerReadyDataSources_;
};

}  // namespace pos
