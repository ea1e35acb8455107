#include "infrastructure/data_sources/local_schema.h"

#include <exception>
#include <utility>
#include <vector>

#include "infrastructure/data_sources/local_tables.h"
#include "infrastructure/tablequery/postgres_manager.h"
#include "platform/debug_log.h"

namespace pos {

namespace {

// Adds a foreign key from `table`.reserved_id to the held cart, unless the
// database already has it.
std::string reservedForeignKeyBlock(const std::string& constraint, const std::string& table) {
    return "DO $$\n"
           "BEGIN\n"
           "    IF NOT EXISTS (\n"
           "        SELECT 1 FROM information_schema.table_constraints\n"
           "        WHERE constraint_name = '" +
           constraint + "' AND table_name = '" + table +
           "'\n"
           "    ) THEN\n"
           "        ALTER TABLE " +
           table +
           "\n"
           "        ADD CONSTRAINT " +
           constraint +
           "\n"
           "        FOREIGN KEY (reserved_id) REFERENCES reserved (id)\n"
           "        ON DELETE CASCADE;\n"
           "    END IF;\n"
           "END $$;";
}

struct LookupIndex {
    const char* name;
    const char* table;
    const char* columns;
};

// The lookups on the road of a sale (product, member, staff and coupon by
// code with the joins they make, the day's order count, an order by its code,
// an order's lines, coupons and coupon links, a member's negotiated prices,
// held carts) and the register's own row.
// The store server's tables are indexed here too: its database is not
// guaranteed to carry the indexes the register relies on.
constexpr LookupIndex kLookupIndexes[] = {
    {"idx_products_code", "products", "code"},
    {"idx_products_id", "products", "id"},  // held-cart and sold lines name products by id
    {"idx_products_manufacturer_links_product", "products_manufacturer_links", "product_id"},
    {"idx_products_product_links_inv", "products_product_links", "inv_product_id"},
    {"idx_files_related_morphs_related", "files_related_morphs", "related_id, related_type, field"},
    {"idx_customers_code", "customers", "code"},
    {"idx_customers_rank_links_customer", "customers_rank_links", "customer_id"},
    {"idx_up_users_user_code", "up_users", "user_code"},
    {"idx_up_users_role_links_user", "up_users_role_links", "user_id"},
    {"idx_coupons_code", "coupons", "code"},
    {"idx_coupons_invoice_id", "coupons", "invoice_id"},  // the coupons a receipt prints
    {"idx_coupons_coupon_policy_links_coupon", "coupons_coupon_policy_links", "coupon_id"},
    {"idx_orders_order_time", "orders", "order_time"},
    {"idx_orders_code", "orders", "code"},
    {"idx_order_product_links_order_id", "order_product_links", "order_id"},
    {"idx_order_coupon_links_order_id", "order_coupon_links", "order_id"},
    {"idx_order_coupon_links_coupon_code", "order_coupon_links", "coupon_code"},
    {"idx_strategy_products_customer_product", "strategy_products", "customer_code, product_code"},
    {"idx_reserved_pos_id", "reserved", "pos_id, id"},  // the register's newest held cart
    {"idx_reserved_product_link_reserved_id", "reserved_product_link", "reserved_id"},
    {"idx_reserved_coupon_links_reserved_id", "reserved_coupon_links", "reserved_id"},
    {"idx_pos_device_id", "pos", "device_id"},
};

}  // namespace

LocalSchema::LocalSchema(ConnectionSource connection, std::function<void()> tablesReady)
    : connection_(std::move(connection)), tablesReady_(std::move(tablesReady)) {}

void LocalSchema::create(const TableDeclaration& table) const { PostgresManager<Json>(connection_, table).create(); }

void LocalSchema::initializeLocalDataSource() {
    // The master tables: all six are attempted, then the first failure ends the routine.
    std::exception_ptr firstFailure;
    for (const auto* table : {&local_tables::upUsers(), &local_tables::stores(), &local_tables::peripheral(),
                              &local_tables::products(), &local_tables::posPeripheralLink(), &local_tables::ranks()}) {
        try {
            create(*table);
        } catch (...) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);

    // The register's own tables, one after another; the first failure ends the routine.
    create(local_tables::categories());
    create(local_tables::categoryProductLinks());
    create(local_tables::customers());
    create(local_tables::revenueStat());
    create(local_tables::orders());
    create(local_tables::orderProductLinks());
    removeTriggers();
    create(local_tables::activityLogs());
    create(local_tables::reservedProductLink());
    create(local_tables::reserved());
    create(local_tables::customerPointHistories());
    create(local_tables::customerPointHistoriesCustomerLinks());
    create(local_tables::coupons());
    create(local_tables::activityLogOrderLinks());
    create(local_tables::activityLogUserLinks());
    // The closing counts the day's withdrawals, so the table is there before the first one.
    create(local_tables::withdrawal());
    create(local_tables::orderCouponLinks());
    create(local_tables::strategyProducts());
    create(local_tables::reservedCouponLinks());
    create(local_tables::orderFlyerLinks());

    // Once per start rather than before every hold: these take exclusive
    // locks, and a failing step inside a held cart's transaction would spoil
    // it. Without them holding still works on what the tables have.
    try {
        prepareHeldCartTables();
    } catch (const std::exception& e) {
        debugLog()->error("held-cart table keys were not completed, start-up goes on: {}", e.what());
    }

    if (tablesReady_) tablesReady_();

    // Columns that later versions added.
    access().execute(
        "ALTER TABLE products\n"
        "    ADD COLUMN IF NOT EXISTS price_info_is_negotiation boolean;");
    access().execute(
        "ALTER TABLE up_users\n"
        "    ADD COLUMN IF NOT EXISTS licenced_seller boolean default false;");
    access().execute(
        "ALTER TABLE public.order_product_links\n"
        "    ADD COLUMN IF NOT EXISTS strategy_product_uuid uuid null;");

    // The one step whose failure does not end start-up.
    alterTotalFlyerDiscountColumn();

    create(local_tables::flyers());

    createLookupIndexes();
}

void LocalSchema::removeTriggers() {
    debugLog()->debug("---- removeTriggers ----");
    const auto rows =
        access().query("SELECT * FROM information_schema.triggers where trigger_name = 'update_order_total_bill';");
    debugLog()->debug("listTrigger: {}", Json(rows).dump());
    if (!rows.empty()) access().execute("DROP TRIGGER IF EXISTS update_order_total_bill ON order_product_links;");
}

void LocalSchema::alterTotalFlyerDiscountColumn() {
    try {
        access().query(
            "    alter table orders\n"
            "    add column if not exists total_flyer_discount int default 0;");
    } catch (const std::exception& e) {
        debugLog()->error("orders.total_flyer_discount was not added, start-up goes on: {}", e.what());
    }
}

void LocalSchema::createLookupIndexes() {
    for (const auto& index : kLookupIndexes) {
        try {
            access().execute(std::string("CREATE INDEX IF NOT EXISTS ") + index.name + " ON " + index.table + " (" +
                             index.columns + ")");
        } catch (const std::exception& e) {
            debugLog()->warn("lookup index {} was not created, lookups on {} go without it: {}", index.name,
                             index.table, e.what());
        }
    }
}

void LocalSchema::prepareHeldCartTables() {
    addConstraintToReservedProductLinkTable();
    addIdConstraintToReservedCouponLinkTable();
    addConstraintToReservedCouponLinkTable();
}

void LocalSchema::addConstraintToReservedProductLinkTable() {
    access().execute(reservedForeignKeyBlock("fk_reserved_product_link_reserved", "reserved_product_link"));
}

void LocalSchema::addIdConstraintToReservedCouponLinkTable() {
    access().execute("CREATE SEQUENCE IF NOT EXISTS reserved_coupon_links_id_seq;");
    access().execute(
        "ALTER TABLE reserved_coupon_links\n"
        "    ALTER COLUMN id SET DEFAULT nextval('reserved_coupon_links_id_seq'),\n"
        "    ALTER COLUMN id SET NOT NULL;");
}

void LocalSchema::addConstraintToReservedCouponLinkTable() {
    access().execute(reservedForeignKeyBlock("fk_reserved_coupon_links_reserved", "reserved_coupon_links"));
}

}  // namespace pos
