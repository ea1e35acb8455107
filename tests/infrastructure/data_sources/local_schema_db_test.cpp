/*
 * Checks the start-up step that builds the register's schema, each test on a PostgreSQL database
 * of its own. A hand-written list of columns is compared with what information_schema reports, and
 * a text snapshot tells whether a later start changed anything. Other tests damage the schema, or
 * take names and rights away, then start again to see what is mended, what is tolerated and what
 * ends start-up. The index tests work differently: they capture the log while repositories run,
 * pick the statements out of it and have the server explain each, so the capture must begin before
 * the first repository call.
 */
#include "infrastructure/data_sources/local_schema.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infrastructure/data_sources/local_data_sources.h"
#include "infrastructure/data_sources/local_tables.h"
#include "infrastructure/impl_repositories/local_activity_log_order_links_repository_impl.h"
#include "infrastructure/impl_repositories/local_activity_log_user_links_repository_impl.h"
#include "infrastructure/impl_repositories/local_activity_logs_repository_impl.h"
#include "infrastructure/impl_repositories/local_coupon_order_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_coupon_repository_impl.h"
#include "infrastructure/impl_repositories/local_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_order_product_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_order_repository_impl.h"
#include "infrastructure/impl_repositories/local_pos_repository_impl.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_coupon_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_product_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_repository_impl.h"
#include "infrastructure/impl_repositories/local_revenue_stat_repository_impl.h"
#include "infrastructure/impl_repositories/local_search_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_strategy_product_repository_impl.h"
#include "infrastructure/impl_repositories/local_user_repository_impl.h"
#include "infrastructure/impl_repositories/local_withdrawal_repository_impl.h"
#include "infrastructure/impl_repositories/store_database.h"
#include "infrastructure/tablequery/postgres_manager.h"
#include "platform/service_registry.h"
#include "support/log_capture.h"
#include "support/test_database.h"

namespace pos {
namespace {

// One column as columnsOf() should report it. The values are kept in the catalogue's own spelling,
// so the test compares them as they come, without a mapping from the declarations' types that
// could repeat a mistake made there.
struct ExpectedColumn {
    std::string name;
    std::string dataType;  // as information_schema names it
    // Text rather than a number, so that a null length has a form of its own: a varchar of 255 is
    // "255", while an integer or a varchar without a limit is "-".
    std::string length;    // "-": none
    // False for primary keys as well, because PostgreSQL makes such a column NOT NULL by itself.
    bool nullable;
    // columnsOf() joins several constraints with a comma, so a column that gained a second one
    // would match none of these values.
    std::string key;  // "PRIMARY KEY", "UNIQUE" or ""
};

// The order of the columns counts: the test compares them position by position with the table's
// ordinal positions, so a column declared in another place fails even when its type is right.
struct ExpectedTable {
    std::string name;
    std::vector<ExpectedColumn> columns;
};

// The register's tables as the store's database must hold them, written out
// independently of the declarations that create them.
const std::vector<ExpectedTable>& expectedTables() {
    // Built on the first call and shared afterwards, which is why callers get a const reference
    // and copy a table's columns before changing them. The products, categories and
    // category_product_links tables expect no key on their id, only NOT NULL. The column that
    // start-up adds late to order_product_links is not listed here; the test that compares the
    // tables appends it.
    static const std::vector<ExpectedTable> tables = {
        {"up_users",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"username", "character varying", "255", false, "UNIQUE"},
             {"name", "character varying", "255", true, ""},
             {"name_kana", "character varying", "255", true, ""},
             {"email", "character varying", "255", true, ""},
             {"password", "character varying", "255", true, ""},
             {"user_code", "character varying", "255", true, ""},
             {"confirmed", "boolean", "-", true, ""},
             {"blocked", "boolean", "-", true, ""},
             {"phone", "character varying", "255", true, ""},
             {"dob", "date", "-", true, ""},
             {"zip_code", "character varying", "255", true, ""},
             {"gender", "character varying", "20", true, ""},
             {"city", "character varying", "255", true, ""},
             {"district", "character varying", "255", true, ""},
             {"prefecture", "character varying", "255", true, ""},
             {"full_address", "character varying", "255", true, ""},
             {"effective_start_date", "timestamp without time zone", "-", true, ""},
             {"effective_end_date", "timestamp without time zone", "-", true, ""},
             {"licensed_seller", "boolean", "-", true, ""},
             {"created_at", "timestamp without time zone", "-", true, ""},
             {"updated_at", "timestamp without time zone", "-", true, ""},
             {"deleted_at", "timestamp without time zone", "-", true, ""},
             {"account_type", "character varying", "-", true, ""},
             {"member_type", "character varying", "-", true, ""},
             {"rank", "integer", "-", true, ""},
             {"barcode", "character varying", "15", true, ""},
             {"user_role", "character varying", "255", true, ""},
             {"licenced_seller", "boolean", "-", true, ""},
             {"role_type", "character varying", "255", true, ""},
         }},
        {"stores",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"store_code", "character varying", "20", true, ""},
             {"name", "character varying", "255", true, ""},
             {"name_kana", "character varying", "255", true, ""},
             {"phone", "character varying", "11", true, ""},
             {"fax", "character varying", "255", true, ""},
             {"email", "character varying", "255", true, ""},
             {"zip_code", "character varying", "255", true, ""},
             {"prefecture", "character varying", "255", true, ""},
             {"city", "character varying", "255", true, ""},
             {"full_address", "character varying", "255", true, ""},
             {"url_goole_map", "character varying", "255", true, ""},
             {"nearest_station", "character varying", "255", true, ""},
             {"working_days", "character varying", "1000", true, ""},
             {"description", "character varying", "1000", true, ""},
             {"status", "boolean", "-", true, ""},
             {"created_at", "timestamp without time zone", "-", true, ""},
             {"updated_at", "timestamp without time zone", "-", true, ""},
             {"district", "character varying", "255", true, ""},
             {"url_google_map", "character varying", "255", true, ""},
             {"start_day_off", "timestamp without time zone", "-", true, ""},
             {"end_day_off", "timestamp without time zone", "-", true, ""},
             {"is_old_system", "boolean", "-", true, ""},
             {"registration_code", "character varying", "-", true, ""},
         }},
        {"peripheral",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"name", "character varying", "120", false, ""},
             {"vendor_id", "bigint", "-", true, ""},
             {"product_id", "bigint", "-", true, ""},
             {"serial_number", "character varying", "50", true, "UNIQUE"},
             {"manufacturer", "character varying", "120", true, "UNIQUE"},
             {"printer_id", "character varying", "120", true, "UNIQUE"},
         }},
        {"pos_peripheral_link",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"pos_id", "uuid", "-", true, ""},
             {"peripheral_id", "integer", "-", true, ""},
             {"vendor_id", "bigint", "-", true, ""},
             {"product_id", "bigint", "-", true, ""},
             {"printer_id", "character varying", "120", true, ""},
         }},
        {"products",
         {
             {"id", "integer", "-", false, ""},
             {"code", "character varying", "255", false, ""},
             {"quantity", "integer", "-", true, ""},
             {"name_full_size_25", "character varying", "255", true, ""},
             {"name_full_size_14", "character varying", "255", true, ""},
             {"size_width", "double precision", "-", true, ""},
             {"size_height", "double precision", "-", true, ""},
             {"size_length", "double precision", "-", true, ""},
             {"sale_point", "integer", "-", true, ""},
             {"product_common_code", "character varying", "-", true, ""},
             {"advantage", "character varying", "-", true, ""},
             {"manufacturer_name", "character varying", "255", true, ""},
             {"retail_price", "integer", "-", true, ""},
             {"unit_type", "character varying", "12", true, ""},
             {"quality_assurance_period_type", "character varying", "20", true, ""},
             {"quality_assurance_unit", "character varying", "13", true, ""},
             {"value_time_ensures_quality", "double precision", "-", true, ""},
             {"tax_type", "character varying", "25", true, ""},
             {"tax_percentage", "integer", "-", false, ""},
             {"price", "integer", "-", false, ""},
             {"max_discount_rate", "integer", "-", true, ""},
             {"above_image", "character varying", "-", true, ""},
             {"is_pharma_self_medication", "boolean", "-", true, ""},
             {"standard_price", "integer", "-", true, ""},
             {"final_price", "integer", "-", true, ""},
             {"after_discount_price", "integer", "-", true, ""},
             {"price_info_is_negotiation", "boolean", "-", true, ""},
             {"category_level_2", "character varying", "-", true, ""},
             {"name_manufacturer", "character varying", "255", true, ""},
             {"deleted_at", "timestamp without time zone", "-", true, ""},
         }},
        {"categories",
         {
             {"id", "integer", "-", false, ""},
             {"code", "character varying", "255", true, ""},
             {"name", "character varying", "255", true, ""},
             {"name_kana", "character varying", "255", true, ""},
             {"abbreviation", "character varying", "255", true, ""},
             {"description", "text", "-", true, ""},
         }},
        {"category_product_links",
         {
             {"id", "integer", "-", false, ""},
             {"name", "character varying", "255", true, ""},
             {"product_id", "integer", "-", true, ""},
             {"category_id", "integer", "-", true, ""},
         }},
        {"ranks",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"discount_value", "integer", "-", false, ""},
             {"key", "integer", "-", true, ""},
             {"name", "character varying", "-", true, ""},
         }},
        {"customers",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"code", "character varying", "255", false, ""},
             {"name", "character varying", "-", true, ""},
             {"name_kana", "character varying", "255", true, ""},
             {"full_address", "character varying", "255", true, ""},
             {"phone", "character varying", "11", true, ""},
             {"member_type", "character varying", "-", true, ""},
             {"rank", "integer", "-", true, ""},
             {"barcode", "character varying", "20", true, ""},
             {"dob", "timestamp without time zone", "-", true, ""},
             {"gender", "character varying", "-", true, ""},
             {"email", "character varying", "-", true, ""},
             {"point", "integer", "-", true, ""},
         }},
        {"customer_point_histories",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"point", "integer", "-", true, ""},
             {"use_date", "timestamp without time zone", "-", true, ""},
             {"order_id", "integer", "-", true, ""},
             {"order_code", "character varying", "-", true, ""},
         }},
        {"customer_point_histories_customer_links",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"order_id", "integer", "-", false, ""},
             {"customer_point_history_id", "integer", "-", false, ""},
             {"customer_id", "integer", "-", true, ""},
         }},
        {"flyers",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"name", "character varying", "-", false, ""},
             {"start_of_release_date", "timestamp without time zone", "-", false, ""},
             {"end_of_release_date", "timestamp without time zone", "-", false, ""},
             {"start_of_use_date", "timestamp without time zone", "-", false, ""},
             {"end_of_use_date", "timestamp without time zone", "-", false, ""},
             {"description", "character varying", "-", false, ""},
             {"flyer_template", "character varying", "-", false, ""},
             {"flyer_type", "character varying", "-", false, ""},
             {"code", "character varying", "-", false, ""},
             {"status", "character varying", "-", false, ""},
             {"applicable_product_codes", "jsonb", "-", false, ""},
             {"applicable_store_codes", "text", "-", false, ""},
         }},
        {"orders",
         {
             {"id", "uuid", "-", false, "PRIMARY KEY"},
             {"order_time", "timestamp without time zone", "-", true, ""},
             {"user_code", "character varying", "-", false, ""},
             {"customer_code", "character varying", "-", true, ""},
             {"payment_method_id", "integer", "-", true, ""},
             {"payment_method_name", "character varying", "-", true, ""},
             {"pos_id", "uuid", "-", false, ""},
             {"received_money", "integer", "-", true, ""},
             {"return_point", "integer", "-", true, ""},
             {"used_point", "integer", "-", true, ""},
             {"current_point", "integer", "-", true, ""},
             {"code", "character varying", "-", true, ""},
             {"total_bill", "integer", "-", true, ""},
             {"final_bill", "integer", "-", true, ""},
             {"tax_8_value", "integer", "-", true, ""},
             {"tax_10_value", "integer", "-", true, ""},
             {"total_coupon_discount", "integer", "-", true, ""},
             {"store_id", "integer", "-", true, ""},
             {"bill_for_products_with_tax_8", "integer", "-", true, ""},
             {"bill_for_products_with_tax_10", "integer", "-", true, ""},
             {"user_name", "character varying", "-", true, ""},
             {"customer_name", "character varying", "-", true, ""},
             {"pos_name", "character varying", "-", true, ""},
             {"total_flyer_discount", "integer", "-", true, ""},
         }},
        {"order_product_links",
         {
             {"id", "uuid", "-", false, "PRIMARY KEY"},
             {"order_id", "uuid", "-", false, ""},
             {"product_code", "character varying", "-", false, ""},
             {"strategy_product_id", "uuid", "-", true, ""},
             {"store_id", "integer", "-", true, ""},
             {"quantity", "integer", "-", true, ""},
             {"coupon_value", "integer", "-", true, ""},
             {"product_price", "integer", "-", true, ""},
             {"new_price", "integer", "-", true, ""},
             {"strategy_price", "integer", "-", true, ""},
             {"sell_price", "integer", "-", true, ""},
             {"is_pharmacy", "boolean", "-", true, ""},
             {"cart_index", "integer", "-", true, ""},
             {"product_name_14", "character varying", "-", true, ""},
             {"product_name_25", "character varying", "-", true, ""},
             {"tax_percentage", "integer", "-", true, ""},
             {"tax_value", "double precision", "-", true, ""},
         }},
        {"order_coupon_links",
         {
             {"id", "uuid", "-", false, "PRIMARY KEY"},
             {"coupon_code", "character varying", "-", true, ""},
             {"order_id", "uuid", "-", true, ""},
             {"product_code", "character varying", "-", true, ""},
             {"store_id", "integer", "-", true, ""},
             {"cart_index", "integer", "-", true, ""},
             {"name", "character varying", "-", true, ""},
             {"sub_name", "character varying", "-", true, ""},
             {"coupon_type", "integer", "-", true, ""},
             {"discount_amount", "numeric", "-", true, ""},
             {"use_from_date", "timestamp without time zone", "-", true, ""},
             {"use_to_date", "timestamp without time zone", "-", true, ""},
             {"coupon_value", "integer", "-", true, ""},
             {"applicable_products", "text", "-", false, ""},
             {"applicable_stores", "text", "-", false, ""},
         }},
        {"order_flyer_links",
         {
             {"id", "uuid", "-", false, "PRIMARY KEY"},
             {"flyer_id", "integer", "-", true, ""},
             {"order_id", "uuid", "-", true, ""},
             {"flyer_name", "character varying", "-", true, ""},
             {"flyer_discount", "integer", "-", true, ""},
             {"flyer_template", "character varying", "-", false, ""},
             {"flyer_type", "character varying", "-", false, ""},
             {"code", "character varying", "-", false, ""},
             {"status", "character varying", "-", false, ""},
         }},
        {"coupons",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"code", "character varying", "-", false, ""},
             {"name", "character varying", "-", true, ""},
             {"sub_name", "character varying", "-", true, ""},
             {"content", "text", "-", true, ""},
             {"discount_amount", "numeric", "-", false, ""},
             {"max_discount_amount", "numeric", "-", true, ""},
             {"release_condition", "integer", "-", true, ""},
             {"amount_condition", "numeric", "-", true, ""},
             {"valid_from_date", "timestamp without time zone", "-", true, ""},
             {"valid_to_date", "timestamp without time zone", "-", true, ""},
             {"use_from_date", "timestamp without time zone", "-", true, ""},
             {"use_to_date", "timestamp without time zone", "-", true, ""},
             {"is_multiple_use", "boolean", "-", false, ""},
             {"status", "integer", "-", true, ""},
             {"customer_id", "character varying", "-", true, ""},
             {"invoice_id", "uuid", "-", true, ""},
             {"day_of_week_used", "character varying", "-", true, ""},
             {"coupon_type", "integer", "-", true, ""},
             {"applicable_products", "text", "-", false, ""},
             {"applicable_stores", "text", "-", false, ""},
             {"is_multiple_product", "boolean", "-", true, ""},
             {"remote_image_url", "character varying", "-", true, ""},
         }},
        {"strategy_products",
         {
             {"id", "uuid", "-", false, "PRIMARY KEY"},
             {"created_strategy_user_code", "character varying", "-", false, ""},
             {"new_price", "integer", "-", true, ""},
             {"product_code", "character varying", "-", false, ""},
             {"created_strategy_store_code", "character varying", "-", true, ""},
             {"customer_code", "character varying", "-", false, ""},
             {"created_time", "timestamp without time zone", "-", false, ""},
             {"count", "integer", "-", false, ""},
             {"store_id", "integer", "-", true, ""},
             {"request_key", "uuid", "-", true, ""},
         }},
        {"revenue_stat",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"user_id", "integer", "-", true, ""},
             {"revenue", "integer", "-", true, ""},
             {"profit", "integer", "-", true, ""},
             {"profit_percent", "integer", "-", true, ""},
             {"to_store", "integer", "-", true, ""},
             {"refund", "integer", "-", true, ""},
             {"type", "character varying", "-", true, ""},
         }},
        {"activity_logs",
         {
             {"id", "uuid", "-", false, "PRIMARY KEY"},
             {"opening_time", "timestamp without time zone", "-", true, ""},
             {"closing_time", "timestamp without time zone", "-", true, ""},
             {"starting_cash", "integer", "-", true, ""},
             {"ending_cash", "integer", "-", true, ""},
             {"pos_id", "uuid", "-", true, ""},
             {"login_time", "timestamp without time zone", "-", true, ""},
             {"store_id", "integer", "-", true, ""},
             {"closing_key", "uuid", "-", true, ""},
             {"login_key", "uuid", "-", true, ""},
         }},
        {"activity_log_order_links",
         {
             {"activity_log_id", "uuid", "-", true, ""},
             {"order_id", "uuid", "-", true, ""},
             {"store_id", "integer", "-", true, ""},
             {"id", "uuid", "-", false, "PRIMARY KEY"},
         }},
        {"activity_log_user_links",
         {
             {"user_id", "integer", "-", true, ""},
             {"activity_log_id", "uuid", "-", true, ""},
             {"start_working_time", "timestamp without time zone", "-", true, ""},
             {"end_working_time", "timestamp without time zone", "-", true, ""},
             {"store_id", "integer", "-", true, ""},
             {"id", "uuid", "-", false, "PRIMARY KEY"},
             {"request_key", "uuid", "-", true, ""},
         }},
        {"reserved",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"cashier_id", "integer", "-", false, ""},
             {"customer_id", "integer", "-", true, ""},
             {"pos_id", "uuid", "-", true, ""},
             {"request_key", "uuid", "-", true, ""},
         }},
        {"reserved_product_link",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"reserved_id", "integer", "-", false, ""},
             {"product_id", "integer", "-", false, ""},
             {"quantity", "integer", "-", true, ""},
             {"discount_value", "integer", "-", true, ""},
             {"new_price", "integer", "-", true, ""},
             {"index", "integer", "-", false, ""},
         }},
        {"reserved_coupon_links",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"coupon_code", "character varying", "-", true, ""},
             {"reserved_id", "integer", "-", false, ""},
             {"index", "integer", "-", false, ""},
             {"product_item_index", "integer", "-", false, ""},
         }},
        {"withdrawal",
         {
             {"id", "integer", "-", false, "PRIMARY KEY"},
             {"user_code", "character varying", "-", false, ""},
             {"withdraw_money", "integer", "-", true, ""},
             {"pos_id", "uuid", "-", true, ""},
             {"withdraw_time", "timestamp without time zone", "-", true, ""},
             {"activity_log_id", "uuid", "-", true, ""},
             {"note", "character varying", "-", true, ""},
             {"activity_log_user_link_id", "uuid", "-", true, ""},
             {"request_key", "uuid", "-", true, ""},
         }},
    };
    // The list has static storage, so the reference stays good after the call.
    return tables;
}

// Gives each test an empty database and a registry holding one access object for it. No table
// exists until a test runs LocalSchema, so a test can first prepare an odd starting state.
class LocalSchemaTest : public ::testing::Test {
protected:
    // Must come before any LocalSchema, manager or repository is used, since these are given only
    // the registry to find their database through.
    void SetUp() override { registry.registerInstance(std::make_shared<PostgresAccess>(db.connectionString())); }

    // The same access object that the registry hands out elsewhere, so the tests' own SQL goes to
    // the database that start-up works on.
    PostgresAccess& access() { return registry.get<PostgresAccess>(); }

    // The name is bound as a value, not pasted into the SQL. A type or a sequence of the same name
    // does not count, as information_schema.tables lists tables and views only.
    bool tableExists(const std::string& table) {
        return !access()
                    .query("SELECT 1 FROM information_schema.tables WHERE table_schema = 'public' AND table_name = $1",
                           {}, {table})
                    .empty();
    }

    // Reads one row per column, in the order of the table. The subquery finds the key constraints
    // that cover the column; the join matches the table name as well as the constraint name,
    // because PostgreSQL keeps constraint names unique only within a table. A column without such
    // a constraint gets a null key, since string_agg over no rows is null, and an unknown table
    // gives an empty list.
    std::vector<Json> columnsOf(const std::string& table) {
        return access().query(
            "SELECT c.column_name, c.data_type, c.character_maximum_length AS len, c.is_nullable, c.column_default, "
            "(SELECT string_agg(tc.constraint_type, ',') FROM information_schema.table_constraints tc "
            " JOIN information_schema.key_column_usage k ON k.constraint_name = tc.constraint_name "
            "  AND k.table_name = tc.table_name "
            " WHERE tc.table_name = c.table_name AND k.column_name = c.column_name "
            "  AND tc.constraint_type IN ('PRIMARY KEY', 'UNIQUE')) AS key "
            "FROM information_schema.columns c WHERE c.table_schema = 'public' AND c.table_name = $1 "
            "ORDER BY c.ordinal_position",
            {}, {table});
    }

    // Everything that a second run could change: columns, constraints, indexes, triggers.
    std::string schemaSnapshot() {
        // Each catalogue row becomes one line of text, so two snapshots can be compared with a
        // single string comparison and a failure prints the line that differs. This works only
        // because each query has an ORDER BY: without one the server may return the same rows in
        // another order.
        std::string text;
        // The defaults are part of the text, so a serial column made again must get a sequence of
        // the same name. Positions are used for sorting but not printed: a column dropped from the
        // end of a table and added again gives the same lines, although its internal number has
        // grown.
        for (const auto& row : access().query(
                 "SELECT table_name, column_name, data_type, character_maximum_length, is_nullable, column_default "
                 "FROM information_schema.columns WHERE table_schema = 'public' ORDER BY table_name, "
                 "ordinal_position")) {
            text += row.dump() + "\n";
        }
        // The view also reports NOT NULL columns as CHECK constraints, under names made from
        // internal object numbers. A table dropped and created again would get new names there, so
        // they are left out; is_nullable above already records the same fact.
        for (const auto& row : access().query(
                 "SELECT table_name, constraint_name, constraint_type FROM information_schema.table_constraints "
                 "WHERE table_schema = 'public' AND constraint_type <> 'CHECK' ORDER BY 1, 2")) {
            text += row.dump() + "\n";
        }
        // indexdef is the full CREATE INDEX statement, so an index that comes back under its old
        // name but on other columns, or with another method or condition, still shows up as a
        // change.
        for (const auto& row :
             access().query("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = 'public' ORDER BY 1")) {
            text += row.dump() + "\n";
        }
        // Both sides of a comparison must come from the same database, since the text describes
        // the whole public schema and not chosen tables.
        return text;
    }

    // Declared before the registry and therefore destroyed after it, so the registry has let go of
    // its access object before the database goes.
    test::TestDatabase db;
    ServiceRegistry registry;
};

TEST_F(LocalSchemaTest, CreatesEveryTableAsDeclaredAndASecondRunChangesNothing) {
    // One object is run twice here; the tests below mostly make a new one for each start, as a
    // restarted register would.
    LocalSchema schema(registry);
    schema.initializeLocalDataSource();
    const auto first = schemaSnapshot();
    schema.initializeLocalDataSource();
    // Compared before the columns are checked one by one, so a second run that alters something is
    // reported as that and not as a wrong declaration.
    EXPECT_EQ(schemaSnapshot(), first);

    for (const auto& table : expectedTables()) {
        SCOPED_TRACE(table.name);
        auto actual = columnsOf(table.name);
        // A copy, because the late column is appended to it below and the shared list must stay as
        // it is for the other callers.
        auto expected = table.columns;
        if (table.name == "order_product_links") {
            // Start-up adds this column to a table that already exists, and ALTER TABLE puts a new
            // column last, so it is expected at the end.
            expected.push_back({"strategy_product_uuid", "uuid", "-", true, ""});
        }
        // An ASSERT, since the loop indexes both lists with one counter: going on with a shorter
        // actual list would read past its end.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto& want = expected[i];
            const auto& got = actual[i];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(got["column_name"], want.name);
            EXPECT_EQ(got["data_type"], want.dataType);
            // Brings the reported length into the list's form: null becomes "-", the number 255
            // becomes "255".
            EXPECT_EQ(got["len"].is_null() ? std::string("-") : std::to_string(got["len"].get<int>()), want.length);
            EXPECT_EQ(got["is_nullable"], want.nullable ? "YES" : "NO");
            // A null key means that no primary key or unique constraint covers the column, which
            // the list writes as an empty string.
            EXPECT_EQ(got["key"].is_null() ? std::string() : got["key"].get<std::string>(), want.key);
            // The database assigns every key that inserts leave out.
            if (want.key == "PRIMARY KEY" && want.dataType == "uuid") {
                // Only uuid keys are compared with a fixed default: an integer key that the
                // database numbers has a default naming its own sequence, which differs from table
                // to table.
                EXPECT_EQ(got["column_default"], "gen_random_uuid()");
            }
        }
    }
}

// A database whose tables are at this version is left as it is at start;
// anything missing since, or an older version, runs every statement again.
TEST_F(LocalSchemaTest, AnUpToDateDatabaseSkipsTheStatementsAndWhatWentMissingIsMadeAgain) {
    LocalSchema(registry).initializeLocalDataSource();
    // The state that each case below has to return to, whatever was taken away.
    const auto complete = schemaSnapshot();

    struct Case {
        const char* name;
        const char* change;  // none: nothing changed
        // Judged from the log rather than the schema, because a start that repeats all its
        // statements on a complete database leaves the same schema as one that sends none.
        bool statementsRun;
    };
    // The cases share one database and run in order. Each ends by checking that the schema is
    // complete again, so the next one starts from a whole database with only its own change
    // missing. The first changes nothing and is the one where the statements must be skipped;
    // lowering the stored version by one is enough to run them all, though nothing is missing.
    const Case cases[] = {
        {"nothing changed", nullptr, false},
        {"a table dropped", "DROP TABLE withdrawal", true},
        {"a lookup index dropped", "DROP INDEX idx_products_code", true},
        {"the short terms' function dropped, and its indexes with it",
         "DROP FUNCTION public.register_short_substrings(text) CASCADE", true},
        {"a late column dropped", "ALTER TABLE order_product_links DROP COLUMN strategy_product_uuid", true},
        {"a held-cart key dropped",
         "ALTER TABLE reserved_coupon_links DROP CONSTRAINT fk_reserved_coupon_links_reserved", true},
        {"an older version stored", "UPDATE register_schema SET version = version - 1", true},
        {"the version table dropped", "DROP TABLE register_schema", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null change is skipped, not sent as an empty statement.
        if (c.change) access().execute(c.change);
        int ready = 0;
        // Begun after the change was made and gone at the end of the round, so the text searched
        // below holds this start's lines alone.
        test::LogCapture log;
        // The second argument is the step called when the tables are ready. It is counted because
        // it must run in the short path too: a start that skips the statements still has to
        // announce that the tables are there.
        LocalSchema(registry, [&] { ++ready; }).initializeLocalDataSource();
        EXPECT_EQ(log.text().find("create: ") != std::string::npos, c.statementsRun);
        EXPECT_EQ(ready, 1);
        // Covers what was dropped along with the named object as well, such as the indexes that
        // CASCADE took with the function.
        EXPECT_EQ(schemaSnapshot(), complete);
    }
}

// The store server adds some indexed columns to the register's own tables
// after the register has made them: a start before the column is there sends
// no statement bound to fail and says nothing above debug, and the start
// after it makes the index.
TEST_F(LocalSchemaTest, AnIndexOnAColumnNotYetAddedWaitsQuietlyForIt) {
    // Asks the index catalogue by name, so it answers for the moment of each call: false after the
    // first start, true after the second.
    const auto indexExists = [&] {
        return !access().query("SELECT 1 FROM pg_indexes WHERE indexname = 'idx_orders_status_customer'").empty();
    };
    {
        // The capture lives in its own block and ends before the second start, whose log is
        // expected to show the index being created.
        test::LogCapture log;
        LocalSchema(registry).initializeLocalDataSource();
        EXPECT_EQ(log.text().find("was not created"), std::string::npos) << log.text();
        // Checks that the statement was not sent at all, which is stricter than finding no
        // complaint: an attempt that failed and was logged only at debug level would be caught
        // here.
        EXPECT_EQ(log.linesWith({"CREATE INDEX", "idx_orders_status_customer"}), 0);
        EXPECT_FALSE(indexExists());
    }
    // Plays the store server's part. The stored version is already current at the next start, so
    // the index has to be noticed as missing by itself and not through a change of version.
    access().execute("ALTER TABLE orders ADD COLUMN status varchar");
    LocalSchema(registry).initializeLocalDataSource();
    EXPECT_TRUE(indexExists());
}

// A store's database from before the register's writes carried keys: start-up
// adds the keys, the rows already stored stay as they were, and the
// repositories read them as before.
TEST_F(LocalSchemaTest, TheWritesKeysAreAddedToAnOlderDatabaseAndItsRowsStay) {
    // The older shape is made by building today's tables and then dropping the key columns, so
    // everything else matches what a register in use would have.
    LocalSchema(registry).initializeLocalDataSource();
    for (const char* change :
         {"ALTER TABLE withdrawal DROP COLUMN request_key", "ALTER TABLE reserved DROP COLUMN request_key",
          "ALTER TABLE activity_logs DROP COLUMN closing_key", "ALTER TABLE activity_logs DROP COLUMN login_key",
          "ALTER TABLE activity_log_user_links DROP COLUMN request_key",
          "ALTER TABLE strategy_products DROP COLUMN request_key"}) {
        access().execute(change);
    }
    // Fixed ids, so that the rows written with plain SQL here can be looked up through the
    // repositories afterwards.
    const std::string pos = "7f1c2f64-3b0e-4a53-9bd4-0d2d2b9e5c11";
    const std::string log = "0b4f5c4e-3a43-4d7a-9d59-4a1f1b6a6b01";
    // Plain SQL that names only columns the older tables have. The key columns are gone at this
    // point, so these rows are stored as they would have been before the keys existed.
    access().execute("INSERT INTO withdrawal (user_code, withdraw_money, activity_log_id) VALUES ('u', 3000, '" + log +
                     "')");
    access().execute("INSERT INTO reserved (cashier_id, pos_id) VALUES (5, '" + pos + "')");
    access().execute("INSERT INTO activity_logs (id, pos_id, opening_time, starting_cash) VALUES ('" + log + "', '" +
                     pos + "', '2024-03-01 09:00:00', 10000)");

    // This start finds the version current but the columns gone, and must add them without
    // touching the three rows.
    LocalSchema(registry).initializeLocalDataSource();
    // activity_logs lost two columns, closing_key and login_key. Only the last column of each
    // table is looked at below, and of these two login_key is the one added last.
    for (const auto& [table, column] :
         {std::pair{"withdrawal", "request_key"}, std::pair{"reserved", "request_key"},
          std::pair{"activity_logs", "login_key"}, std::pair{"activity_log_user_links", "request_key"},
          std::pair{"strategy_products", "request_key"}}) {
        SCOPED_TRACE(table);
        const auto columns = columnsOf(table);
        ASSERT_FALSE(columns.empty());
        // ALTER TABLE appends, so a column added by the second start stands at the end of its
        // table.
        EXPECT_EQ(columns.back()["column_name"], column);
        EXPECT_EQ(columns.back()["data_type"], "uuid");
    }

    const auto withdrawals = LocalWithdrawalRepositoryImpl(registry).getByActivityLog(log);
    ASSERT_EQ(withdrawals.size(), 1u);
    EXPECT_EQ(withdrawals[0].withdrawMoneyRM, 3000);
    // Adding a column without a default leaves null in the rows already stored, and a null reads
    // back as an empty optional. The amount beside it shows that the row itself is the old one.
    EXPECT_FALSE(withdrawals[0].requestKeyRM);
    const auto held = LocalReservedRepositoryImpl(registry).get(pos);
    ASSERT_TRUE(held.has_value());
    // The held cart was stored without a customer or a key; finding it by its register's id shows
    // that neither is needed to read it.
    EXPECT_EQ(held->cashierIdRM, 5);
    const auto day = LocalActivityLogsRepositoryImpl(registry).getByPosId(pos);
    ASSERT_TRUE(day.has_value());
    EXPECT_EQ(day->startingCashRM, 10000);
    // Empty because the day was stored before the key existed, while its starting cash of 10000 is
    // read as it was written.
    EXPECT_FALSE(day->closingKeyRM);
}

// Start-up registers its ready-made data sources at this step.
TEST_F(LocalSchemaTest, TheReadyStepRunsOnceTheTablesExistAtEveryRun) {
    // Gets one entry for each call of the ready step, so its length tells how often the step ran
    // and its values tell what was there at that moment.
    std::vector<bool> tablesThere;
    // The tables are looked up inside the callback and not after start-up. Checked afterwards they
    // would be found even if the step had been called too early.
    LocalSchema schema(registry,
                       [&] { tablesThere.push_back(tableExists("reserved_coupon_links") && tableExists("stores")); });
    schema.initializeLocalDataSource();
    // Everything is in place by now, so this run shows that the ready step does not depend on
    // tables having been created.
    schema.initializeLocalDataSource();
    // One comparison covers both rules: {true, true} fails if a run called the step twice or not
    // at all, and also if a table was missing when it was called.
    EXPECT_EQ(tablesThere, (std::vector<bool>{true, true}));
}

TEST_F(LocalSchemaTest, DatabaseAssignsUuidKeysAndRegisterIdsAreUuids) {
    LocalSchema(registry).initializeLocalDataSource();
    const std::string pos = "7f1c2f64-3b0e-4a53-9bd4-0d2d2b9e5c11";

    PostgresManager<Json> orders(registry, local_tables::orders());
    // The id is given as null on purpose. Sent to the server as NULL it would be refused by the
    // primary key, so the row can only be stored if the manager leaves the key out and the default
    // fills it in.
    const auto stored = orders.insert({Json{{"id", nullptr}, {"user_code", "000000000000001"}, {"pos_id", pos}}});
    ASSERT_EQ(stored.size(), 1u);
    // The text form of a uuid: 32 hexadecimal digits and 4 hyphens make 36 characters.
    EXPECT_EQ(stored[0]["id"].get<std::string>().size(), 36u);

    PostgresManager<Json> logs(registry, local_tables::activityLogs());
    // Two rows with different keys go into one call: the second has no starting_cash and a null
    // pos_id. Both must be stored, and the first row's values must not slip into the second.
    const auto log = logs.insert({Json{{"pos_id", pos}, {"starting_cash", 10000}}, Json{{"pos_id", nullptr}}});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["pos_id"], pos);
    EXPECT_TRUE(log[1]["pos_id"].is_null());
    // The default is worked out anew for each row, so two rows of one insert still get different
    // ids.
    EXPECT_NE(log[0]["id"], log[1]["id"]);
}

TEST_F(LocalSchemaTest, OldTriggerIsDroppedOnlyFromOrderLines) {
    // Makes just this one table, because a trigger needs a table to sit on. The start-up below
    // therefore meets order lines that already exist and carry the old trigger.
    PostgresManager<Json>(registry, local_tables::orderProductLinks()).create();
    access().execute("CREATE TABLE audit_only (id int)");
    // Hands the row back unchanged; it is there only because a trigger must name a function.
    access().execute("CREATE FUNCTION recount() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$");
    access().execute(
        "CREATE TRIGGER update_order_total_bill AFTER INSERT ON order_product_links FOR EACH ROW EXECUTE "
        "FUNCTION recount()");
    // Trigger names are unique per table in PostgreSQL, so the same name can exist twice. A check
    // that looks for the name alone would be misled by this second one.
    access().execute(
        "CREATE TRIGGER update_order_total_bill AFTER INSERT ON audit_only FOR EACH ROW EXECUTE FUNCTION recount()");

    LocalSchema(registry).initializeLocalDataSource();
    // The view gives one row for each event a trigger fires on. Both triggers fire on INSERT only,
    // so each counts once and one row means one trigger left.
    const auto remaining = access().query(
        "SELECT event_object_table FROM information_schema.triggers WHERE trigger_name = 'update_order_total_bill'");
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(remaining[0]["event_object_table"], "audit_only");

    // Found again on the other table only: the guarded drop changes nothing and does not fail.
    EXPECT_NO_THROW(LocalSchema(registry).initializeLocalDataSource());
}

// One thing standing in start-up's way, and what must be true afterwards. The lists of tables show
// how far start-up came, which a thrown error alone does not tell.
struct FailureCase {
    const char* name;
    const char* setUp;  // run as another role before start-up
    // True when the error must reach the caller as a DatabaseError, false when start-up has to
    // finish in spite of it.
    bool startUpFails;
    // Tables that must exist afterwards: for a tolerated failure these show that start-up went on,
    // for a fatal one that the work before or beside it was kept.
    std::vector<const char*> created;
    // Tables that must be missing, which shows that a fatal failure kept the later work from being
    // done. Empty where start-up is expected to finish.
    std::vector<const char*> notCreated;
    const char* doneOnlyIf = nullptr;  // a row once the step that may fail was done
};

TEST_F(LocalSchemaTest, OnlyTheLateOrdersColumnHeldCartKeysAndIndexesMayFailWithoutEndingStartUp) {
    // Two kinds of obstacle are used. A table owned by another role cannot be altered or given an
    // index or a constraint by the register, so creating it is no problem but changing it is. An
    // enum type with a table's name blocks the creation itself: PostgreSQL makes a row type for
    // each table in the same name space, so CREATE TABLE collides with it.
    const std::vector<FailureCase> cases = {
        {"orders owned by another role",
         "CREATE TABLE orders (id uuid PRIMARY KEY, pos_id uuid)",
         false,
         {"flyers", "strategy_products"},
         {},
         "SELECT 1 FROM information_schema.columns WHERE table_name = 'orders' AND column_name = "
         "'total_flyer_discount'"},
        {"coupons owned by another role",
         "CREATE TABLE coupons (id serial PRIMARY KEY, code varchar)",
         false,
         {"flyers"},
         {},
         "SELECT 1 FROM pg_indexes WHERE indexname = 'idx_coupons_code'"},
        {"held coupon links owned by another role",
         "CREATE TABLE reserved_coupon_links (id int, reserved_id int)",
         false,
         {"flyers", "order_flyer_links"},
         {},
         "SELECT 1 FROM pg_constraint WHERE conname = 'fk_reserved_coupon_links_reserved'"},
        {"products owned by another role",
         "CREATE TABLE products (id serial, code varchar)",
         true,
         {"reserved_coupon_links"},
         {"flyers"}},
        {"a type takes the name of a step-2 table",
         "CREATE TYPE revenue_stat AS ENUM ('x')",
         true,
         {"customers"},
         {"orders", "order_product_links", "flyers"}},
        {"a type takes the name of a step-1 table",
         "CREATE TYPE stores AS ENUM ('x')",
         true,
         {"up_users", "ranks"},
         {"categories", "flyers"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case: a fatal case leaves its tables half made, which would
        // change what the next case finds. The fixture's own database is not used in this test.
        test::TestDatabase fresh;
        ServiceRegistry own;
        own.registerInstance(std::make_shared<PostgresAccess>(fresh.connectionString()));
        {
            // The directory of the server's socket. Without it no connection as the other role can
            // be made, and the null would go into the string below, so the test stops here.
            const char* socket = std::getenv("POS_PG_SOCKET");
            ASSERT_NE(socket, nullptr);
            auto admin = test::connectOrThrow(std::string("host=") + socket + " user=postgres dbname=" + fresh.name());
            // Run as postgres and finished before LocalSchema is asked to start, so the obstacle
            // belongs to a role other than the register's.
            test::PgResult r(PQexec(admin.get(), c.setUp));
            // The status of a command that returns no rows, as CREATE does. An obstacle that was
            // not made would let the case test nothing, so this is an ASSERT.
            ASSERT_EQ(PQresultStatus(r.get()), PGRES_COMMAND_OK) << PQerrorMessage(admin.get());
        }
        LocalSchema schema(own);
        if (c.startUpFails) {
            EXPECT_THROW(schema.initializeLocalDataSource(), DatabaseError);
        } else {
            EXPECT_NO_THROW(schema.initializeLocalDataSource());
        }
        // Asked after start-up has thrown as well: the access object has to stay usable after the
        // failed statement for these checks to work.
        auto& access = own.get<PostgresAccess>();
        auto exists = [&](const std::string& table) {
            return !access.query("SELECT 1 FROM information_schema.tables WHERE table_name = $1", {}, {table}).empty();
        };
        for (const auto* table : c.created) EXPECT_TRUE(exists(table)) << table;
        for (const auto* table : c.notCreated) EXPECT_FALSE(exists(table)) << table;
        if (c.doneOnlyIf) {
            // A row here would mean that the step had succeeded, and then the case would say
            // nothing about tolerating its failure.
            EXPECT_TRUE(access.query(c.doneOnlyIf).empty()) << "the step failed, and start-up went on";
        }
    }
}

// A server where pg_trgm cannot be installed (here an object of the same
// name stands in its way): start-up goes on, says so once, and the
// substring searches still find what they find, without their index.
TEST_F(LocalSchemaTest, WithoutPgTrgmStartUpGoesOnTheSearchesWorkAndTheLogSaysSoOnce) {
    {
        const char* socket = std::getenv("POS_PG_SOCKET");
        ASSERT_NE(socket, nullptr);
        auto admin = test::connectOrThrow(std::string("host=") + socket + " user=postgres dbname=" + db.name());
        // pg_trgm defines a type called gtrgm itself, so with this one in place CREATE EXTENSION
        // fails on the duplicate name, whatever rights the register has.
        test::PgResult r(PQexec(admin.get(), "CREATE TYPE gtrgm AS (x int)"));
        ASSERT_EQ(PQresultStatus(r.get()), PGRES_COMMAND_OK) << PQerrorMessage(admin.get());
    }
    test::LogCapture log;
    EXPECT_NO_THROW(LocalSchema(registry).initializeLocalDataSource());
    // Exactly one line: none would hide why the searches are slow, and more would mean that each
    // index that needs the extension complains for itself.
    EXPECT_EQ(log.linesWith({"pg_trgm is not installed"}), 1);
    EXPECT_TRUE(access().query("SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm'").empty());
    // to_regclass gives null for a name that does not exist, where a cast to regclass would raise
    // an error.
    EXPECT_TRUE(access().query("SELECT to_regclass('idx_products_code_trgm') IS NULL AS absent")[0]["absent"]);

    // Only the first code contains the term searched for below: 49012-3456-7894 has 3456 in the
    // middle, while the digits of 4909876543210 run downwards. One result therefore shows that the
    // search really filters and does not just return what is stored.
    access().execute(
        "INSERT INTO products (id, code, name_full_size_14, name_full_size_25, price, tax_percentage) VALUES"
        " (1, '4901234567894', 'お茶', '静岡のお茶', 100, 8), (2, '4909876543210', 'お米', '新潟のお米', 900, 8)");
    const auto found = LocalProductRepositoryImpl(registry).getPageByCodeAndNegotiable("3456", 5, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].codeRM, "4901234567894");
}

// A store's database where the register may no longer create in the
// schema: the short terms' function, once gone, cannot be made again, and
// each start does not run every statement again for it.
TEST_F(LocalSchemaTest, WithoutTheRightToCreateTheMissingShortTermsFunctionIsNotTriedAtEachStart) {
    // The order of the steps matters: the full schema is built while the register may still
    // create, then the function is dropped, and only after that is the right taken away.
    LocalSchema(registry).initializeLocalDataSource();
    access().execute("DROP FUNCTION public.register_short_substrings(text) CASCADE");
    {
        const char* socket = std::getenv("POS_PG_SOCKET");
        ASSERT_NE(socket, nullptr);
        auto admin = test::connectOrThrow(std::string("host=") + socket + " user=postgres dbname=" + db.name());
        // The register's role loses what it had as the schema's owner. What it owns inside the
        // schema, its tables among them, stays its own.
        test::PgResult r(PQexec(admin.get(), "ALTER SCHEMA public OWNER TO postgres"));
        ASSERT_EQ(PQresultStatus(r.get()), PGRES_COMMAND_OK) << PQerrorMessage(admin.get());
    }
    // The right to create can also come from a grant, not just from ownership, so it is asked for
    // directly. If the register still had it, the function would simply be made again and the test
    // would not show what it is for.
    ASSERT_FALSE(access().query("SELECT has_schema_privilege('public', 'CREATE') AS may")[0]["may"]);
    test::LogCapture log;
    EXPECT_NO_THROW(LocalSchema(registry).initializeLocalDataSource());
    EXPECT_EQ(log.text().find("create: "), std::string::npos);
    // The start must take the short path and say so, although the function is still missing.
    EXPECT_EQ(log.linesWith({"is current"}), 1);
}

// The statements the register sent, as its debug log names them.
std::set<std::string> statementsIn(const std::string& log) {
    // A set, so a lookup that runs twice is explained once, and the size checked by the callers
    // counts different statements and not calls.
    std::set<std::string> statements;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // The marker "query: " is 7 characters long, so at + 7 is where the SQL begins, whatever
        // the log writes before it. Lines without the marker are passed over, and a statement is
        // taken to the end of its line.
        const auto at = line.find("query: ");
        if (at != std::string::npos) statements.insert(line.substr(at + 7));
    }
    return statements;
}

int parameterCount(const std::string& statement) {
    // The highest number is wanted, not how many placeholders there are: "a = $1 OR b = $1 AND c =
    // $2" has three but takes two values. atoi stops at the first character that is not a digit,
    // so "$12)" counts as 12, and a statement without placeholders gives 0.
    int highest = 0;
    for (size_t at = statement.find('$'); at != std::string::npos; at = statement.find('$', at + 1)) {
        highest = std::max(highest, std::atoi(statement.c_str() + at + 1));
    }
    return highest;
}

// Every table the plan reads from start to end: a sequential scan, or an
// index walked whole because no condition of the statement fits it.
void collectSequentialScans(const Json& plan, std::set<std::string>& tables) {
    const std::string node = plan.value("Node Type", "");
    // An index can be read from end to end just for its order, with the rows filtered afterwards.
    // That costs as much as a scan of the table but is not called one, and a missing "Index Cond"
    // gives it away. With a condition on the index only the matching part is read, and the table
    // is not reported.
    const bool indexWalkedWhole = (node == "Index Scan" || node == "Index Only Scan") && !plan.contains("Index Cond");
    if (node == "Seq Scan" || indexWalkedWhole) tables.insert(plan.value("Relation Name", "?"));
    // Joins, sorts and subqueries keep their inputs under "Plans". A leaf has no such entry, gets
    // the empty array, and the recursion ends there.
    for (const auto& child : plan.value("Plans", Json::array())) collectSequentialScans(child, tables);
}

// The plan the server keeps for a prepared statement whatever its values,
// with sequential scans priced out: a table that is still scanned whole has
// no index the statement can use.
std::set<std::string> sequentialScansOf(PGconn* conn, const std::string& statement) {
    // No parameter types are given, so the server works them out from the statement. The name is
    // the same for each call, which is why it has to be released at the end.
    test::PgResult prepared(PQprepare(conn, "lookup", statement.c_str(), 0, nullptr));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
        // The empty set returned next is also what a good plan gives, so the failure must be
        // recorded here or it would pass for success.
        ADD_FAILURE() << statement << ": " << PQerrorMessage(conn);
        return {};
    }
    std::string explain = "EXPLAIN (FORMAT JSON) EXECUTE lookup";
    // Adds a null for each parameter, as EXECUTE wants all of them: two parameters give
    // "lookup(NULL, NULL)", none gives a plain "lookup" without brackets. The values do not matter
    // under the generic plan that the callers force.
    for (int i = 0; i < parameterCount(statement); ++i) explain += i == 0 ? "(NULL" : ", NULL";
    if (parameterCount(statement) > 0) explain += ")";
    // EXPLAIN without ANALYZE plans the statement but does not run it, so an insert can be checked
    // this way without storing a row.
    test::PgResult plan(PQexec(conn, explain.c_str()));
    std::set<std::string> tables;
    if (PQresultStatus(plan.get()) == PGRES_TUPLES_OK) {
        // The server answers with one cell holding a JSON array of one object, whose "Plan" is the
        // top node.
        collectSequentialScans(Json::parse(PQgetvalue(plan.get(), 0, 0)).at(0).at("Plan"), tables);
    } else {
        ADD_FAILURE() << statement << ": " << PQerrorMessage(conn);
    }
    // Frees the name on this connection; without it the next statement's PQprepare would fail
    // because "lookup" already exists.
    test::PgResult gone(PQexec(conn, "DEALLOCATE lookup"));
    return tables;
}

// Runs the lookups once to collect their SQL, then has each statement planned on a second
// connection. Taking the SQL from the log means that a changed repository is checked as it is,
// with no copy of its statements to keep in step here.
TEST(StartUpIndexes, EveryLookupOnTheRoadOfASaleIsIndexBacked) {
    // The store server's tables as its SQL creates them (without indexes),
    // then the register's start-up.
    test::StoreDatabase store;
    auto& registry = store.registry;
    // Well-formed uuids that match no row: the columns they are compared with are uuids, so other
    // text would be refused before the lookup was tried.
    const std::string order = "0b8e4f3a-1111-4a2b-9c3d-123456789abc";
    const std::string pos = "6f1c2a4e-0b7d-4c55-9a53-1e2f3a4b5c6d";

    // Begun once the store is ready, so that the statements of its start-up are not taken for
    // lookups.
    test::LogCapture log;
    // Runs one lookup and drops its exception. On an empty database some lookups may throw for
    // want of a row, and that must not keep the ones after it from reaching the log.
    auto tolerate = [](const std::function<void()>& lookup) {
        try {
            lookup();
        } catch (const std::exception&) {
            // Nothing is stored: only the statement matters here.
        }
    };
    tolerate([&] { LocalProductRepositoryImpl(registry).getByCode("4901234567894"); });
    tolerate([&] { LocalCustomerRepositoryImpl(registry).getByCode("M000000000001"); });
    tolerate([&] { LocalUserRepositoryImpl(registry).getUserByBarcode("100000000000001"); });
    tolerate([&] { LocalCouponRepositoryImpl(registry).getByCode("12345678901234567"); });
    tolerate([&] { LocalCouponRepositoryImpl(registry).findByInvoiceUuid(order); });
    tolerate([&] { LocalCouponOrderLinkRepositoryImpl(registry).getByCouponCode("12345678901234567"); });
    tolerate([&] { LocalCouponOrderLinkRepositoryImpl(registry).findByOrderId(order); });
    tolerate([&] { LocalStrategyProductRepositoryImpl(registry).getLatestByProductCodeAndCustomerCode("M1", "49"); });
    tolerate([&] {
        LocalStrategyProductRepositoryImpl(registry).getListByCustomerCodeAndProductInListProductCode("M1", {"49"});
    });
    tolerate([&] {
        LocalOrderRepositoryImpl orders(registry);
        // The count runs inside a transaction, so the log also holds the transaction's own
        // commands, which the loop below has to leave out.
        registry.get<PostgresAccess>().transaction([&] { orders.countToday(DateTime::local(2024, 3, 1, 9)); });
        orders.getByCode("20240301000000", pos);
        orders.getByUuid(order);
    });
    tolerate([&] { LocalOrderProductLinkRepositoryImpl(registry).getByOrderId(order); });
    tolerate([&] { LocalReservedRepositoryImpl(registry).get(pos); });
    tolerate([&] { LocalReservedProductLinkRepositoryImpl(registry).findOnJoinReservedAndProductByReservedId(1); });
    tolerate([&] { LocalReservedCouponLinkRepositoryImpl(registry).getByReservedIdJoinWithCouponTable(1); });
    tolerate([&] { LocalPosRepositoryImpl(registry).getByDeviceId("machine-1"); });

    const auto statements = statementsIn(log.text());
    // Guards against an empty loop: if the log's wording changed and nothing was picked out of it,
    // the checks below would all pass without having checked anything.
    ASSERT_GE(statements.size(), 16u);
    auto conn = store.db.connect();
    // Switching sequential scans off only makes them very dear, so one still appears where no
    // index can do the work. The generic plan is forced because a plan made for the null values
    // would let the server see that conditions such as code = NULL match nothing, and the scan
    // would vanish from it. Both settings last for this connection, so it must be the one used
    // below.
    test::PgResult priced(PQexec(conn.get(), "SET enable_seqscan = off; SET plan_cache_mode = force_generic_plan"));
    for (const auto& statement : statements) {
        // Transaction commands have no plan to look at, so they are not explained.
        if (statement == "BEGIN" || statement == "COMMIT" || statement == "ROLLBACK") continue;
        SCOPED_TRACE(statement);
        // Compared with an empty set and not just tested for emptiness, so that a failure prints
        // the names of the tables read whole.
        EXPECT_EQ(sequentialScansOf(conn.get(), statement), std::set<std::string>{});
    }
}

// What a cashier waits for besides the scans: the sale's link to the day's
// log, the closing's figures, the member's purchase history, the debtors,
// the revenue statistics and the finders' substring searches. None of them
// may read a table whole, whatever the store's history holds.
TEST(StartUpIndexes, EveryStatementOfTheDaysScreensIsIndexBacked) {
    // The next start after the store server added its columns (the debtors'
    // order status) makes the indexes that need them.
    test::StoreDatabase store;
    auto& registry = store.registry;
    // Run before the capture begins, so none of its statements are among those checked.
    LocalSchema(registry).initializeLocalDataSource();
    const std::string log = "0b8e4f3a-2222-4a2b-9c3d-123456789abc";
    const std::string order = "0b8e4f3a-1111-4a2b-9c3d-123456789abc";
    const std::string pos = "6f1c2a4e-0b7d-4c55-9a53-1e2f3a4b5c6d";

    test::LogCapture captured;
    auto tolerate = [](const std::function<void()>& statement) {
        try {
            statement();
        } catch (const std::exception&) {
            // Nothing is there: only the statement matters here.
        }
    };
    tolerate([&] { LocalActivityLogsRepositoryImpl(registry).getByPosId(pos); });
    // A write is checked like the reads: its statement is explained below too, so any table it
    // reads on the way needs an index as well.
    tolerate([&] { LocalActivityLogOrderLinksRepositoryImpl(registry).insert({log, order, 1, std::nullopt}); });
    tolerate([&] { LocalActivityLogOrderLinksRepositoryImpl(registry).getByActivity(log); });
    tolerate(
        [&] { LocalActivityLogOrderLinksRepositoryImpl(registry).findOnJoinActivityLogAndOrdersByOrderUuid(order); });
    tolerate([&] { LocalActivityLogOrderLinksRepositoryImpl(registry).totalsByActivity(log); });
    tolerate([&] { LocalActivityLogUserLinksRepositoryImpl(registry).getOpenDataByActivity(log); });
    tolerate([&] { LocalWithdrawalRepositoryImpl(registry).getByActivityLog(log); });
    tolerate([&] {
        LocalOrderRepositoryImpl(registry).getByCustomerCodeWhereTimeRage("M1", DateTime::local(2024, 3, 1, 9), 17, 0,
                                                                          DateTime::local(2023, 3, 1, 9));
    });
    tolerate([&] { LocalSearchCustomerRepositoryImpl(registry).getDebtors(20, 0); });
    tolerate([&] { LocalSearchCustomerRepositoryImpl(registry).getAllDebtors(); });
    tolerate([&] { LocalSearchCustomerRepositoryImpl(registry).getCustomerByFilter(20, 0, "090"); });
    tolerate([&] { LocalRevenueStatRepositoryImpl(registry).getByUserId(RevenueType::all, 7); });
    tolerate([&] { LocalProductRepositoryImpl(registry).getPageByCodeJoinToFindUnitAndImageUrl("123", 20, 0); });
    // One character is fewer than the three that a trigram index works with, so this search cannot
    // be narrowed the way "123" can and has to be served by something else.
    tolerate(
        [&] { LocalProductRepositoryImpl(registry).getPageByNameFullSize25JoinToFindUnitAndImageUrl("茶", 20, 0); });
    tolerate([&] { LocalProductRepositoryImpl(registry).getPageByCodeAndNegotiable("123", 5, 0); });
    tolerate([&] { LocalProductRepositoryImpl(registry).getPageByNameFullSize25AndNegotiable("茶", 5, 0); });

    const auto statements = statementsIn(captured.text());
    // As in the test above, a floor that keeps the loop from passing with nothing in it.
    ASSERT_GE(statements.size(), 16u);
    auto conn = store.db.connect();
    // The same two settings as above, needed again because they belong to a connection and this is
    // a new one.
    test::PgResult priced(PQexec(conn.get(), "SET enable_seqscan = off; SET plan_cache_mode = force_generic_plan"));
    for (const auto& statement : statements) {
        SCOPED_TRACE(statement);
        EXPECT_EQ(sequentialScansOf(conn.get(), statement), std::set<std::string>{});
    }
}

// A substring search's best plan depends on its term (an index of the order
// for a common term, the trigram index for a rare one): none is kept as one
// plan for every term, which would walk a whole table for a rare one.
TEST(StartUpIndexes, TheFindersSearchesArePlannedWithTheirTermsEachTime) {
    test::StoreDatabase store;
    // One member whose phone number begins with the term searched for, 090, and who has a rank.
    // With no match there would be no rank to read, and the kept statement expected at the end
    // would be missing.
    store.exec(
        "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'レギュラー');"
        "INSERT INTO customers (id, code, name, phone) VALUES (1, 'M1', '山田', '09012345678');"
        "INSERT INTO customers_rank_links (customer_id, rank_id) VALUES (1, 1)");
    auto& registry = store.registry;
    LocalProductRepositoryImpl products(registry);
    LocalSearchCustomerRepositoryImpl members(registry);
    // PostgreSQL plans a prepared statement with its actual values for the first five runs and may
    // settle on one generic plan from the sixth on. Seven runs go past that point, so a search
    // kept as a prepared statement would be found below.
    for (int run = 0; run < 7; ++run) {
        products.getPageByCodeJoinToFindUnitAndImageUrl("123", 20, 0);
        products.getPageByNameFullSize25JoinToFindUnitAndImageUrl("茶", 20, 0);
        products.getPageByCodeAndNegotiable("123", 5, 0);
        members.getCustomerByFilter(20, 0, "090");
    }
    // The view shows the prepared statements of the asking session only, so the question must go
    // through the same access object that the repositories used.
    const auto kept = registry.get<PostgresAccess>().query("SELECT statement FROM pg_prepared_statements");
    EXPECT_FALSE(kept.empty()) << "the members' ranks are read by a kept statement";
    // LIKE marks the substring searches. Other statements may be kept, since their best plan does
    // not change with the value they are given.
    for (const auto& row : kept) EXPECT_EQ(row["statement"].get<std::string>().find("LIKE"), std::string::npos);
}

TEST_F(LocalSchemaTest, StartUpGivesHeldCartLinksTheirKeysAndCascadeOnEveryRun) {
    LocalSchema schema(registry);
    schema.initializeLocalDataSource();
    // A constraint cannot be added twice under one name, so the second run has to see that the
    // keys are there and leave them alone.
    schema.initializeLocalDataSource();

    const auto keys = access().query(
        "SELECT constraint_name FROM information_schema.table_constraints WHERE constraint_type = 'FOREIGN KEY' "
        "ORDER BY 1");
    // The query covers the whole database, so this also says that start-up makes no other foreign
    // keys, under any name.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0]["constraint_name"], "fk_reserved_coupon_links_reserved");
    EXPECT_EQ(keys[1]["constraint_name"], "fk_reserved_product_link_reserved");

    PostgresManager<Json> reserved(registry, local_tables::reserved());
    PostgresManager<Json> products(registry, local_tables::reservedProductLink());
    PostgresManager<Json> coupons(registry, local_tables::reservedCouponLinks());
    const auto cart = reserved.insert({Json{{"cashier_id", 3}, {"customer_id", nullptr}, {"pos_id", nullptr}}});
    // The database chose this id; the links below must carry it, because their key now points at
    // the cart's row.
    const auto cartId = cart.at(0)["id"];
    // No product with the id 11 is stored, and the row is still accepted: the link is tied to its
    // cart by a key, but not to the product.
    products.insert({Json{{"reserved_id", cartId}, {"product_id", 11}, {"quantity", 2}, {"index", 1}}});
    // Neither link gives an id, so the two also show that the database numbers this table's rows.
    const auto links = coupons.insert(
        {Json{{"coupon_code", "12345678901234567"}, {"reserved_id", cartId}, {"index", 0}, {"product_item_index", 1}},
         Json{{"coupon_code", "22345678901234567"}, {"reserved_id", cartId}, {"index", 2}, {"product_item_index", 3}}});
    ASSERT_EQ(links.size(), 2u);
    EXPECT_TRUE(links[0]["id"].is_number_integer());
    EXPECT_NE(links[0]["id"], links[1]["id"]);

    // A link to a cart that does not exist is refused.
    EXPECT_THROW(products.insert({Json{{"reserved_id", 999}, {"product_id", 1}, {"index", 0}}}), DatabaseError);

    // Only the cart's own row is deleted here. The links go with it through the cascade of their
    // keys; without that the delete itself would be refused, as links still point at the cart.
    reserved.remove(cartId);
    // A query without conditions reads the whole table, so empty means that none of the cart's
    // links was left behind.
    EXPECT_TRUE(products.read(Query()).empty());
    EXPECT_TRUE(coupons.read(Query()).empty());
}

TEST_F(LocalSchemaTest, HeldCartStepsStopAtTheFirstFailure) {
    // Without the tables the first step already fails and nothing else runs.
    LocalSchema schema(registry);
    // Called directly, without the start-up that would have made the tables first, so its first
    // statement has nothing to work on.
    EXPECT_THROW(schema.prepareHeldCartTables(), DatabaseError);
    // pg_class lists sequences as well as tables. Finding no sequence of this name shows that the
    // failure stopped the steps after it and did not leave part of their work behind.
    EXPECT_TRUE(access().query("SELECT 1 FROM pg_class WHERE relname = 'reserved_coupon_links_id_seq'").empty());
}

}  // namespace
}  // namespace pos
