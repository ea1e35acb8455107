#include "infrastructure/data_sources/local_schema.h"

#include <exception>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "infrastructure/data_sources/local_tables.h"
#include "infrastructure/tablequery/postgres_manager.h"
#include "infrastructure/tablequery/short_terms.h"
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
    // A trigram index (pg_trgm's GIN operator class) for substring searches.
    bool trigram = false;
    // The rows it holds, for a partial index.
    const char* where = nullptr;
    // The column it reads when `columns` starts with an expression.
    const char* column = nullptr;
    // A GIN index of the column's short substrings (short_terms::kFunction),
    // for terms of one or two characters.
    bool shortTerms = false;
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
    {"idx_resources_key", "resources", "key"},  // a found product's unit
    // Member and staff cards: the first member or user with the code, and its
    // first rank or role link, each in index order.
    {"idx_customers_code_first", "customers", "code, id"},
    {"idx_customers_rank_links_customer_first", "customers_rank_links", "customer_id, id"},
    {"idx_up_users_user_code_first", "up_users", "user_code, id"},
    {"idx_up_users_role_links_user_first", "up_users_role_links", "user_id, id"},
    {"idx_coupons_code", "coupons", "code"},
    {"idx_coupons_invoice_id", "coupons", "invoice_id"},  // the coupons a receipt prints
    {"idx_coupons_coupon_policy_links_coupon", "coupons_coupon_policy_links", "coupon_id"},
    {"idx_orders_order_time", "orders", "order_time"},
    {"idx_orders_code", "orders", "code"},
    // The day's highest order number, as its last entry: the next code costs
    // the same at the day's last sale as at its first.
    {"idx_orders_day_number", "orders", "(order_time::date), (substr(code, 1, 8)), (substr(code, 9)::bigint)", false,
     "substr(code, 9) ~ '^[0-9]{6,18}$'", "order_time"},
    {"idx_order_product_links_order_id", "order_product_links", "order_id"},
    {"idx_order_coupon_links_order_id", "order_coupon_links", "order_id"},
    {"idx_order_coupon_links_coupon_code", "order_coupon_links", "coupon_code"},
    {"idx_strategy_products_customer_product", "strategy_products", "customer_code, product_code"},
    {"idx_reserved_pos_id", "reserved", "pos_id, id"},  // the register's newest held cart
    {"idx_reserved_product_link_reserved_id", "reserved_product_link", "reserved_id"},
    {"idx_reserved_coupon_links_reserved_id", "reserved_coupon_links", "reserved_id"},
    {"idx_pos_device_id", "pos", "device_id"},
    // A write's key, looked up before it is stored and after a lost answer.
    {"idx_withdrawal_request_key", "withdrawal", "request_key"},
    {"idx_reserved_request_key", "reserved", "request_key"},
    {"idx_activity_log_user_links_request_key", "activity_log_user_links", "request_key"},
    {"idx_activity_logs_login_key", "activity_logs", "login_key"},
    {"idx_strategy_products_request_key", "strategy_products", "request_key"},
    // The day's activity log: the register's current log (read by every sale
    // and login), a sale's link checked and stored by log and order, the
    // closing's totals and its working periods and withdrawals by log, a
    // sale's links by order.
    {"idx_activity_logs_pos_opening", "activity_logs", "pos_id, opening_time DESC NULLS LAST, id DESC"},
    {"idx_activity_log_order_links_log_order", "activity_log_order_links", "activity_log_id, order_id"},
    {"idx_activity_log_order_links_order", "activity_log_order_links", "order_id"},
    {"idx_activity_log_user_links_log", "activity_log_user_links", "activity_log_id"},
    {"idx_withdrawal_activity_log", "withdrawal", "activity_log_id, withdraw_time, id"},
    // A member's purchase history, newest first, page by page; the debtors'
    // unpaid orders; a member's revenue statistics.
    {"idx_orders_customer_time", "orders", "customer_code, order_time, id"},
    {"idx_orders_status_customer", "orders", "status, customer_code"},
    {"idx_revenue_stat_user_type", "revenue_stat", "user_id, type"},
    // The finders' substring searches: products by code and name, members by
    // phone, name, code and kana.
    {"idx_products_code_trgm", "products", "code gin_trgm_ops", true},
    {"idx_products_name_full_size_25_trgm", "products", "name_full_size_25 gin_trgm_ops", true},
    {"idx_customers_phone_trgm", "customers", "phone gin_trgm_ops", true},
    {"idx_customers_name_trgm", "customers", "name gin_trgm_ops", true},
    {"idx_customers_code_trgm", "customers", "code gin_trgm_ops", true},
    {"idx_customers_name_kana_trgm", "customers", "name_kana gin_trgm_ops", true},
    // The same searches for a term of one or two characters, which has no trigram.
    {"idx_products_code_short", "products", "(public.register_short_substrings(code) COLLATE \"C\")", false, nullptr,
     "code", true},
    {"idx_products_name_full_size_25_short", "products",
     "(public.register_short_substrings(name_full_size_25) COLLATE \"C\")", false, nullptr, "name_full_size_25", true},
    {"idx_customers_phone_short", "customers", "(public.register_short_substrings(phone) COLLATE \"C\")", false,
     nullptr, "phone", true},
    {"idx_customers_name_short", "customers", "(public.register_short_substrings(name) COLLATE \"C\")", false, nullptr,
     "name", true},
    {"idx_customers_code_short", "customers", "(public.register_short_substrings(code) COLLATE \"C\")", false, nullptr,
     "code", true},
    {"idx_customers_name_kana_short", "customers", "(public.register_short_substrings(name_kana) COLLATE \"C\")", false,
     nullptr, "name_kana", true},
};

// The first column an index names: a table that lacks it (a column the store
// server adds) cannot have the index.
std::string firstColumn(const LookupIndex& index) {
    if (index.column) return index.column;
    const std::string columns = index.columns;
    return columns.substr(0, columns.find_first_of(" ,"));
}

// Says once per start that substring searches read their whole table.
void noteSearchesWithoutTrigrams(const std::string& why) {
    debugLog()->warn("pg_trgm is not installed, the finders' substring searches go without their indexes (slower): {}",
                     why);
}

using Declared = const TableDeclaration& (*)();

// The store server's master tables, the register's own up to the order lines
// (whose old trigger goes once they exist), the rest, and the flyers, which
// come last, after the late columns.
constexpr Declared kMasterTables[] = {&local_tables::upUsers,           &local_tables::stores,
                                      &local_tables::peripheral,        &local_tables::products,
                                      &local_tables::posPeripheralLink, &local_tables::ranks};
constexpr Declared kOrderTables[] = {&local_tables::categories, &local_tables::categoryProductLinks,
                                     &local_tables::customers,  &local_tables::revenueStat,
                                     &local_tables::orders,     &local_tables::orderProductLinks};
constexpr Declared kLaterTables[] = {
    &local_tables::activityLogs, &local_tables::reservedProductLink, &local_tables::reserved,
    &local_tables::customerPointHistories, &local_tables::customerPointHistoriesCustomerLinks, &local_tables::coupons,
    &local_tables::activityLogOrderLinks, &local_tables::activityLogUserLinks,
    // The closing counts the day's withdrawals, so the table is there before the first one.
    &local_tables::withdrawal, &local_tables::orderCouponLinks, &local_tables::strategyProducts,
    &local_tables::reservedCouponLinks, &local_tables::orderFlyerLinks};
constexpr Declared kLastTable = &local_tables::flyers;

struct LateColumn {
    const char* table;
    const char* column;
    const char* statement;
};

constexpr LateColumn kLateColumns[] = {
    {"products", "price_info_is_negotiation",
     "ALTER TABLE products\n"
     "    ADD COLUMN IF NOT EXISTS price_info_is_negotiation boolean;"},
    {"up_users", "licenced_seller",
     "ALTER TABLE up_users\n"
     "    ADD COLUMN IF NOT EXISTS licenced_seller boolean default false;"},
    {"order_product_links", "strategy_product_uuid",
     "ALTER TABLE public.order_product_links\n"
     "    ADD COLUMN IF NOT EXISTS strategy_product_uuid uuid null;"},
    // The keys that settle a write whose answer was lost; older rows have none.
    {"withdrawal", "request_key",
     "ALTER TABLE withdrawal\n"
     "    ADD COLUMN IF NOT EXISTS request_key uuid null;"},
    {"reserved", "request_key",
     "ALTER TABLE reserved\n"
     "    ADD COLUMN IF NOT EXISTS request_key uuid null;"},
    {"activity_logs", "closing_key",
     "ALTER TABLE activity_logs\n"
     "    ADD COLUMN IF NOT EXISTS closing_key uuid null;"},
    {"activity_logs", "login_key",
     "ALTER TABLE activity_logs\n"
     "    ADD COLUMN IF NOT EXISTS login_key uuid null;"},
    {"activity_log_user_links", "request_key",
     "ALTER TABLE activity_log_user_links\n"
     "    ADD COLUMN IF NOT EXISTS request_key uuid null;"},
    {"strategy_products", "request_key",
     "ALTER TABLE strategy_products\n"
     "    ADD COLUMN IF NOT EXISTS request_key uuid null;"},
};
// Added apart: its failure does not end start-up.
constexpr LateColumn kTotalFlyerDiscountColumn = {"orders", "total_flyer_discount",
                                                  "    alter table orders\n"
                                                  "    add column if not exists total_flyer_discount int default 0;"};

constexpr const char* kReservedProductLinkKey = "fk_reserved_product_link_reserved";
constexpr const char* kReservedCouponLinkKey = "fk_reserved_coupon_links_reserved";
constexpr const char* kReservedCouponLinkSequence = "reserved_coupon_links_id_seq";

// Raised with every change to the statements above and below that the
// catalog check cannot see (a default, a dropped trigger). A database at
// this version with every table, column, key and index in place skips them
// at start; any other runs them all and is then recorded at this version.
constexpr int kSchemaVersion = 1;

const TableDeclaration& schemaVersionTable() {
    static const TableDeclaration table{"register_schema",
                                        {Column{false, "id", std::nullopt, ColumnType::int_, IndexType::primaryKey},
                                         Column{false, "version", std::nullopt, ColumnType::int_, IndexType::none}}};
    return table;
}

// "{a,b}": names as a text array parameter (none holds a comma, brace or quote).
std::string textArray(const std::vector<std::string>& items) {
    std::string text = "{";
    for (size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i];
    return text + "}";
}

struct SchemaState {
    // The stored version is this one and everything the statements make is there.
    bool current = false;
    // pg_trgm is installed, so the trigram indexes can be there.
    bool trigram = false;
};

// Whether the stored version is this one and everything the statements make
// is there, by one catalog query and one read: a table dropped by hand since
// the last start is noticed and made again.
SchemaState schemaIsCurrent(PostgresAccess& access) {
    std::vector<std::string> relations, columnTables, columns;
    const auto addTable = [&](Declared declared) { relations.push_back("public." + declared().tableName); };
    for (const auto table : kMasterTables) addTable(table);
    for (const auto table : kOrderTables) addTable(table);
    for (const auto table : kLaterTables) addTable(table);
    addTable(kLastTable);
    addTable(&schemaVersionTable);
    relations.push_back(kReservedCouponLinkSequence);
    // An index on a table or column the store's database lacks cannot be
    // made, nor a trigram index where the server has no pg_trgm; each is
    // looked for again once what it needs is there.
    std::vector<std::string> indexes, indexTables, indexColumns, trigramIndexes, shortTermIndexes;
    for (const auto& index : kLookupIndexes) {
        indexes.push_back(index.name);
        indexTables.push_back(index.table);
        indexColumns.push_back(firstColumn(index));
        trigramIndexes.push_back(index.trigram ? "true" : "false");
        shortTermIndexes.push_back(index.shortTerms ? "true" : "false");
    }
    for (const auto& column : kLateColumns) {
        columnTables.push_back(column.table);
        columns.push_back(column.column);
    }
    columnTables.push_back(kTotalFlyerDiscountColumn.table);
    columns.push_back(kTotalFlyerDiscountColumn.column);
    const std::vector<std::string> keyTables = {"reserved_product_link", "reserved_coupon_links"};
    const std::vector<std::string> keys = {kReservedProductLinkKey, kReservedCouponLinkKey};
    try {
        const auto present = access.query(
            "SELECT (SELECT count(*) FROM unnest($1::text[]) AS r(name) WHERE to_regclass(r.name) IS NOT NULL) "
            "= cardinality($1::text[]) "
            "AND (SELECT count(*) FROM unnest($2::text[], $3::text[], $8::text[], $9::boolean[], $10::boolean[]) "
            "AS i(name, tab, col, trigram, short) "
            "WHERE to_regclass(i.tab) IS NULL OR to_regclass(i.name) IS NOT NULL "
            "OR NOT EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = to_regclass(i.tab) "
            "AND a.attname = i.col AND NOT a.attisdropped) "
            "OR (i.trigram AND NOT EXISTS (SELECT 1 FROM pg_available_extensions WHERE name = 'pg_trgm')) "
            "OR (i.short AND to_regprocedure($11) IS NULL AND NOT has_schema_privilege('public', 'CREATE'))) "
            "= cardinality($2::text[]) "
            "AND (SELECT count(*) FROM unnest($4::text[], $5::text[]) AS l(tab, col) JOIN pg_attribute a "
            "ON a.attrelid = to_regclass(l.tab) AND a.attname = l.col AND NOT a.attisdropped) "
            "= cardinality($4::text[]) "
            "AND (SELECT count(*) FROM unnest($6::text[], $7::text[]) AS k(tab, name) JOIN pg_constraint c "
            "ON c.conrelid = to_regclass(k.tab) AND c.conname = k.name) = cardinality($6::text[]) AS complete, "
            "EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm') AS trigram",
            {},
            {textArray(relations), textArray(indexes), textArray(indexTables), textArray(columnTables),
             textArray(columns), textArray(keyTables), textArray(keys), textArray(indexColumns),
             textArray(trigramIndexes), textArray(shortTermIndexes), short_terms::kSignature});
        if (present.empty()) return {};
        const bool trigram = present[0].value("trigram", false);
        if (present[0].value("complete", false) != true) return {false, trigram};
        const auto stored = access.query("SELECT version FROM register_schema WHERE id = 1");
        return {!stored.empty() && stored[0]["version"] == kSchemaVersion, trigram};
    } catch (const std::exception& e) {
        debugLog()->warn("the schema check failed, every schema statement runs: {}", e.what());
        return {};
    }
}

// A failure leaves the next start running every statement again, nothing worse.
void recordSchemaVersion(const ConnectionSource& connection) {
    try {
        PostgresManager<Json>(connection, schemaVersionTable()).create();
        connection.get().query(
            "INSERT INTO register_schema (id, version) VALUES (1, $1) "
            "ON CONFLICT (id) DO UPDATE SET version = EXCLUDED.version",
            {}, {kSchemaVersion});
    } catch (const std::exception& e) {
        debugLog()->warn("the schema version was not recorded, the next start checks every table again: {}", e.what());
    }
}

}  // namespace

LocalSchema::LocalSchema(ConnectionSource connection, std::function<void()> tablesReady)
    : connection_(std::move(connection)), tablesReady_(std::move(tablesReady)) {}

void LocalSchema::create(const TableDeclaration& table) const { PostgresManager<Json>(connection_, table).create(); }

void LocalSchema::initializeLocalDataSource() {
    const auto schema = schemaIsCurrent(access());
    if (schema.current) {
        debugLog()->debug("schema version {} is current with every table in place", kSchemaVersion);
        if (!schema.trigram) noteSearchesWithoutTrigrams("the server does not offer it");
        if (tablesReady_) tablesReady_();
        return;
    }

    // The master tables: all six are attempted, then the first failure ends the routine.
    std::exception_ptr firstFailure;
    for (const auto table : kMasterTables) {
        try {
            create(table());
        } catch (...) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);

    // The register's own tables, one after another; the first failure ends the routine.
    for (const auto table : kOrderTables) create(table());
    removeTriggers();
    for (const auto table : kLaterTables) create(table());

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
    for (const auto& column : kLateColumns) access().execute(column.statement);

    // The one step whose failure does not end start-up.
    alterTotalFlyerDiscountColumn();

    create(kLastTable());

    createLookupIndexes();
    recordSchemaVersion(connection_);
}

void LocalSchema::removeTriggers() {
    const auto rows =
        access().query("SELECT * FROM information_schema.triggers where trigger_name = 'update_order_total_bill';");
    debugLog()->debug("schema: the old order-total trigger is {}", rows.empty() ? "gone" : "there; it is dropped");
    if (!rows.empty()) access().execute("DROP TRIGGER IF EXISTS update_order_total_bill ON order_product_links;");
}

void LocalSchema::alterTotalFlyerDiscountColumn() {
    try {
        access().query(kTotalFlyerDiscountColumn.statement);
    } catch (const std::exception& e) {
        debugLog()->error("orders.total_flyer_discount was not added, start-up goes on: {}", e.what());
    }
}

void LocalSchema::createLookupIndexes() {
    // A trusted extension: the database's owner may install it. Without it
    // the searches still work, reading their whole table.
    bool trigram = true;
    try {
        access().execute("CREATE EXTENSION IF NOT EXISTS pg_trgm");
    } catch (const std::exception& e) {
        trigram = false;
        noteSearchesWithoutTrigrams(e.what());
    }
    // Where the function cannot be made (no right to create in the schema),
    // short terms are searched without their indexes, as before.
    bool shortTerms = true;
    try {
        access().execute(short_terms::kCreateFunction);
    } catch (const std::exception& e) {
        shortTerms = false;
        debugLog()->warn("the finders' short terms go without their indexes (slower): {}", e.what());
    }
    // An index on a column the store server has not added yet cannot be
    // made; the schema check looks for it again once the column is there.
    std::vector<std::string> tables, columns;
    for (const auto& index : kLookupIndexes) {
        tables.push_back(index.table);
        columns.push_back(firstColumn(index));
    }
    std::set<std::pair<std::string, std::string>> present;
    try {
        for (const auto& row : access().query(
                 "SELECT i.tab, i.col FROM unnest($1::text[], $2::text[]) AS i(tab, col) "
                 "JOIN pg_attribute a ON a.attrelid = to_regclass(i.tab) AND a.attname = i.col AND NOT a.attisdropped",
                 {}, {textArray(tables), textArray(columns)})) {
            present.emplace(row.value("tab", ""), row.value("col", ""));
        }
    } catch (const std::exception& e) {
        debugLog()->warn("the indexed columns cannot be listed, every index is tried: {}", e.what());
        for (size_t i = 0; i < tables.size(); ++i) present.emplace(tables[i], columns[i]);
    }
    for (const auto& index : kLookupIndexes) {
        if ((index.trigram && !trigram) || (index.shortTerms && !shortTerms)) continue;
        if (!present.contains({index.table, firstColumn(index)})) {
            debugLog()->debug("lookup index {} waits for {}.{}, which the database does not have", index.name,
                              index.table, firstColumn(index));
            continue;
        }
        try {
            access().execute(std::string("CREATE INDEX IF NOT EXISTS ") + index.name + " ON " + index.table +
                             (index.trigram || index.shortTerms ? " USING gin (" : " (") + index.columns + ")" +
                             (index.where ? std::string(" WHERE ") + index.where : std::string()));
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
    access().execute(reservedForeignKeyBlock(kReservedProductLinkKey, "reserved_product_link"));
}

void LocalSchema::addIdConstraintToReservedCouponLinkTable() {
    access().execute(std::string("CREATE SEQUENCE IF NOT EXISTS ") + kReservedCouponLinkSequence + ";");
    access().execute(
        "ALTER TABLE reserved_coupon_links\n"
        "    ALTER COLUMN id SET DEFAULT nextval('reserved_coupon_links_id_seq'),\n"
        "    ALTER COLUMN id SET NOT NULL;");
}

void LocalSchema::addConstraintToReservedCouponLinkTable() {
    access().execute(reservedForeignKeyBlock(kReservedCouponLinkKey, "reserved_coupon_links"));
}

}  // namespace pos
