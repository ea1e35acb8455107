/*
 * Gives the rest of the program one shared, read-only declaration for each table. The references
 * stay valid until static objects are destroyed at exit, so callers can keep them without copying.
 */
#pragma once

#include "infrastructure/tablequery/table_declaration.h"

namespace pos::local_tables {

// Every table the register declares, each listed once: its name and its
// columns in table order. Creation, reads and conditions all use these.

const TableDeclaration& upUsers();
// A new table needs a line here and a definition in the source file. Declaring it creates nothing
// by itself: LocalSchema has to create it, and in PostgreSQL a guarded create leaves an existing
// table's columns as they are.
const TableDeclaration& stores();
const TableDeclaration& peripheral();
const TableDeclaration& posPeripheralLink();
const TableDeclaration& products();
const TableDeclaration& categories();
const TableDeclaration& categoryProductLinks();
const TableDeclaration& ranks();
const TableDeclaration& customers();
const TableDeclaration& customerPointHistories();
const TableDeclaration& customerPointHistoriesCustomerLinks();
const TableDeclaration& flyers();
const TableDeclaration& orders();
const TableDeclaration& orderProductLinks();
const TableDeclaration& orderCouponLinks();
const TableDeclaration& orderFlyerLinks();
const TableDeclaration& coupons();
const TableDeclaration& strategyProducts();
const TableDeclaration& revenueStat();
const TableDeclaration& activityLogs();
const TableDeclaration& activityLogOrderLinks();
const TableDeclaration& activityLogUserLinks();
const TableDeclaration& reserved();
const TableDeclaration& reservedProductLink();
const TableDeclaration& reservedCouponLinks();
const TableDeclaration& pos();
const TableDeclaration& paymentMethod();
const TableDeclaration& withdrawal();
const TableDeclaration& productsProductLinks();
const TableDeclaration& customersRankLinks();

}  // namespace pos::local_tables
