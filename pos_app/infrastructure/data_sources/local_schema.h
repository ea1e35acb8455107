#pragma once

#include <functional>
#include <string>

#include "infrastructure/tablequery/postgres_access.h"
#include "infrastructure/tablequery/table_declaration.h"
#include "platform/service_registry.h"

namespace pos {

// Brings the store's database to the register's schema at every start, and
// prepares the held-cart tables before a cart is held. Every statement is
// guarded, so running it again changes nothing.
class LocalSchema {
public:
    // Once the tables exist the users data source is registered, then
    // `registerReadyDataSources` runs to register those of stores, peripherals
    // and products, which read rows as the program's records.
    explicit LocalSchema(ServiceRegistry& registry, std::function<void()> registerReadyDataSources = {});

    // Fails with the first failure of any step but the late orders column.
    void initializeLocalDataSource();

    void removeTriggers();
    // Never fails: the failure is logged.
    void alterTotalFlyerDiscountColumn();

    // The three held-cart steps, in this order; they stop at the first failure.
    void prepareHeldCartTables();
    void addConstraintToReservedProductLinkTable();
    void addIdConstraintToReservedCouponLinkTable();
    void addConstraintToReservedCouponLinkTable();

private:
    PostgresAccess& access() const { return registry_.get<PostgresAccess>(); }
    void create(const TableDeclaration& table) const;
    void createLookupIndexes();

    ServiceRegistry& registry_;
    std::function<void()> registerReadyDataSources_;
};

}  // namespace pos
