#pragma once

#include <functional>
#include <string>

#include "infrastructure/tablequery/connection_source.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "infrastructure/tablequery/table_declaration.h"

namespace pos {

// Brings the store's database to the register's schema at every start.
// Every statement is guarded, so running it again changes nothing; a
// database recorded at this schema version, with everything the statements
// make still in place, is left as it is.
class LocalSchema {
public:
    // Once the tables exist `tablesReady` runs, if given: start-up registers
    // its ready-made data sources there.
    explicit LocalSchema(ConnectionSource connection, std::function<void()> tablesReady = {});

    // Fails with the first failure of any step but the late orders column
    // and the recording of the version.
    void initializeLocalDataSource();

    void removeTriggers();
    // Never fails: the failure is logged.
    void alterTotalFlyerDiscountColumn();

    // The held-cart tables' keys: the link rows go with their cart, and a
    // coupon link takes its id from a sequence. Stops at the first failure.
    void prepareHeldCartTables();

private:
    PostgresAccess& access() const { return connection_.get(); }
    void create(const TableDeclaration& table) const;
    void createLookupIndexes();
    void addConstraintToReservedProductLinkTable();
    void addIdConstraintToReservedCouponLinkTable();
    void addConstraintToReservedCouponLinkTable();

    ConnectionSource connection_;
    std::function<void()> tablesReady_;
};

}  // namespace pos
