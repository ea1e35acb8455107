// The SQL that `make run` loads: the store server's tables, the register's own
// schema, then the demonstration rows, which must be what a scanner and the
// register's lookups expect.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "application/auth/user_service.h"
#include "infrastructure/data_sources/local_tables.h"
#include "infrastructure/impl_repositories/local_user_repository_impl.h"
#include "platform/service_registry.h"
#include "startup/data_source_registration.h"
#include "support/store_sql.h"
#include "support/test_database.h"

namespace pos {
namespace {

// The JAN check digit, computed apart from the SQL that wrote it.
bool validJan(const std::string& code) {
    if (code.size() != 8 && code.size() != 13) return false;
    int sum = 0;
    for (size_t i = 0; i + 1 < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9') return false;
        const size_t fromRight = code.size() - 1 - i;  // 1 for the last payload digit
        sum += (code[i] - '0') * (fromRight % 2 == 1 ? 3 : 1);
    }
    return code.back() - '0' == (10 - sum % 10) % 10;
}

TEST(JanCheckDigit, KnownCodes) {
    EXPECT_TRUE(validJan("4901234567894"));
    EXPECT_TRUE(validJan("49123456"));
    EXPECT_FALSE(validJan("4901234567890"));
    EXPECT_FALSE(validJan("49123457"));
}

class DemonstrationDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.registerInstance(std::make_shared<PostgresAccess>(db.connectionString()));
        db.exec(test::storeSqlFile("store_server_tables.sql"));
        db.exec(test::storeSqlFile("store_server_tables.sql"));  // guarded: a second load changes nothing
        DataSourceRegistration::schemaFor(registry).initializeLocalDataSource();
        db.exec(test::storeSqlFile("store_server_columns.sql"));
        db.exec(test::storeSqlFile("demo_data.sql"));
    }

    std::vector<Json> rows(const std::string& sql) { return registry.get<PostgresAccess>().query(sql); }

    test::TestDatabase db;
    ServiceRegistry registry;
};

TEST_F(DemonstrationDataTest, CodesFitTheScannerAndTheLookups) {
    std::set<size_t> lengths;
    std::set<int64_t> rates;
    const auto products = rows("SELECT code, tax_percentage FROM products WHERE deleted_at IS NULL");
    EXPECT_GE(products.size(), 200u);
    for (const auto& p : products) {
        const auto code = p["code"].get<std::string>();
        EXPECT_TRUE(validJan(code)) << code;
        lengths.insert(code.size());
        rates.insert(p["tax_percentage"].get<int64_t>());
    }
    EXPECT_EQ(lengths, (std::set<size_t>{8, 13}));
    EXPECT_EQ(rates, (std::set<int64_t>{8, 10}));
    EXPECT_TRUE(rows("SELECT code FROM products GROUP BY code HAVING count(*) > 1").empty());

    // Staff cards: 15 characters, the staff code itself, each user with a role.
    const auto staff = rows(
        "SELECT u.user_code, u.barcode, r.type FROM up_users u "
        "LEFT JOIN up_users_role_links l ON l.user_id = u.id LEFT JOIN up_roles r ON r.id = l.role_id");
    ASSERT_FALSE(staff.empty());
    for (const auto& s : staff) {
        EXPECT_EQ(s["user_code"].get<std::string>().size(), 15u);
        EXPECT_EQ(s["barcode"], s["user_code"]);
        EXPECT_TRUE(s["type"].is_string());
    }

    // Members: 20-character cards, each linked to an existing rank.
    const auto members = rows(
        "SELECT c.code, r.id AS rank_id FROM customers c LEFT JOIN customers_rank_links l ON l.customer_id = c.id "
        "LEFT JOIN ranks r ON r.id = l.rank_id");
    ASSERT_FALSE(members.empty());
    for (const auto& m : members) {
        EXPECT_EQ(m["code"].get<std::string>().size(), 20u);
        EXPECT_FALSE(m["rank_id"].is_null()) << m["code"];
    }

    // A coupon applies only to the products it lists: each lists some that are sold.
    std::set<std::string> sold;
    for (const auto& p : products) sold.insert(p["code"].get<std::string>());
    for (const auto& c : rows("SELECT code, applicable_products FROM coupons")) {
        const auto code = c["code"].get<std::string>();
        EXPECT_EQ(code.size(), 17u);
        const Json listed = Json::parse(c["applicable_products"].get<std::string>());
        ASSERT_TRUE(listed.is_array()) << code;
        EXPECT_FALSE(listed.empty()) << code << " can be scanned onto no product";
        for (const auto& product : listed) EXPECT_TRUE(sold.count(product.get<std::string>())) << code;
    }

    const auto cash = rows("SELECT type FROM payment_method WHERE id = 1");
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(cash[0]["type"], "cash");

    for (const auto& f : rows("SELECT applicable_product_codes FROM flyers")) {
        EXPECT_TRUE(f["applicable_product_codes"].is_array());
    }
}

// The settings and "Reset" take only a login with the settings role, so the
// demonstration needs one card that has it and is not blocked; the staff of
// the test-input shortcut is a plain cashier.
TEST_F(DemonstrationDataTest, OneStaffCardOpensTheSettings) {
    LocalUserRepositoryImpl users(registry);
    const UserDto settings = users.getUserCode("100000000000013");
    EXPECT_EQ(settings.roleTypeRM, UserService::kSettingsRole);
    EXPECT_FALSE(settings.blockedRM.value_or(false));
    EXPECT_EQ(users.getUserByBarcode("100000000000013").idRM, settings.idRM) << "its card scans";
    EXPECT_EQ(users.getUserCode("100000000000002").roleTypeRM, "cashier");
    EXPECT_EQ(rows("SELECT count(*) AS n FROM up_roles r JOIN up_users_role_links l ON l.role_id = r.id "
                   "WHERE r.type = 'ROLE3'")
                  .at(0)["n"],
              1);
}

TEST_F(DemonstrationDataTest, StoreServerTablesHoldEveryDeclaredColumn) {
    // The register reads these through their declarations; a column the
    // store-server SQL lacks or types differently breaks those reads.
    for (const auto* table : {&local_tables::pos(), &local_tables::paymentMethod(),
                              &local_tables::productsProductLinks(), &local_tables::customersRankLinks()}) {
        for (const auto& column : table->columns) {
            SCOPED_TRACE(table->tableName + "." + column.name);
            const auto found = registry.get<PostgresAccess>().query(
                "SELECT udt_name, character_maximum_length AS len FROM information_schema.columns "
                "WHERE table_name = $1 AND column_name = $2",
                {}, {table->tableName, column.name});
            ASSERT_EQ(found.size(), 1u);
            std::string type(columnTypeName(column.type));
            if (column.type == ColumnType::int_ && column.length == 8) type = "int8";
            const std::map<std::string, std::string> udt = {
                {"int", "int4"},  {"serial", "int4"}, {"int8", "int8"},           {"varchar", "varchar"},
                {"uuid", "uuid"}, {"bool", "bool"},   {"timestamp", "timestamp"}, {"double precision", "float8"}};
            ASSERT_TRUE(udt.count(type)) << type;
            EXPECT_EQ(found[0]["udt_name"], udt.at(type));
            if (column.type == ColumnType::varchar && column.length) {
                EXPECT_EQ(found[0]["len"], *column.length);
            }
        }
    }
    EXPECT_EQ(rows("SELECT name FROM categories WHERE code = 'C03'").at(0)["name"], "医薬品");
}

TEST_F(DemonstrationDataTest, NewRowsStillGetTheirKeysFromTheDatabase) {
    // The rows above carry fixed ids; the sequences must have moved past them.
    EXPECT_NO_THROW(rows("INSERT INTO products (code, tax_percentage, price) VALUES ('49999993', 10, 100)"));
    EXPECT_NO_THROW(rows("INSERT INTO customers (code) VALUES ('29999999999999999999')"));
    EXPECT_NO_THROW(rows("INSERT INTO payment_method (type, name) VALUES ('qr', 'QR')"));
    const auto pos = rows("INSERT INTO pos (device_id) VALUES ('device') RETURNING id");
    EXPECT_EQ(pos.at(0)["id"].get<std::string>().size(), 36u);
}

}  // namespace
}  // namespace pos
