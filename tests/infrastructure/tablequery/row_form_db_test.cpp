// Records read straight from a result's cells are the records the row's map
// gives, value for value, on the joins the register sends and on odd rows.
#include "infrastructure/tablequery/row_form.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/core/record_errors.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/user_dto.h"
#include "infrastructure/impl_repositories/store_database.h"
#include "platform/service_registry.h"

namespace pos {
namespace {

// Both readings of every row of `text`: straight from the cells and through
// the map; a row that does not read fails both ways with the same message.
template <typename R>
void expectSameRecords(PostgresAccess& access, const std::string& text, size_t expectedRows) {
    SCOPED_TRACE(text);
    size_t rowsSeen = 0;
    access.visit(text, {}, [&](const ResultRows& rows) {
        rowsSeen = static_cast<size_t>(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            std::optional<std::string> direct, viaMap, directError, mapError;
            try {
                direct = toJson(RowForm<R>::fromRow(ResultRow(rows, r))).dump();
            } catch (const RecordReadError& e) {
                directError = e.what();
            }
            try {
                viaMap = toJson(fromJson<R>(rows.map(r))).dump();
            } catch (const RecordReadError& e) {
                mapError = e.what();
            }
            EXPECT_EQ(direct, viaMap) << "row " << r;
            EXPECT_EQ(directError, mapError) << "row " << r;
        }
    });
    EXPECT_EQ(rowsSeen, expectedRows);
}

class RowFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.exec(
            "INSERT INTO products (id, code, name_full_size_25, name_full_size_14, unit_type, price, tax_percentage, "
            "size_width, name_manufacturer, deleted_at) VALUES "
            "(1, '4901111111111', 'お茶 500ml', 'お茶', 'hon', 120, 8, 1.5, 'own column', NULL),"
            "(2, '4902222222222', '洗剤 詰替', NULL, 'ko', 398, 10, NULL, NULL, '2024-03-01 10:15:30.123456');"
            "INSERT INTO manufacturers (id, name) VALUES (1, 'First Maker');"
            "INSERT INTO products_manufacturer_links (product_id, manufacturer_id) VALUES (1, 1);"
            "INSERT INTO customers (id, code, name, rank, point, dob) VALUES (1, 'M1', '会員', 1, 12, '1990-05-06'),"
            "  (2, 'M2', NULL, NULL, NULL, NULL);"
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'ワカバ');"
            "INSERT INTO customers_rank_links (customer_id, rank_id) VALUES (1, 1), (2, 1);"
            "INSERT INTO up_users (id, username, user_code, role_type) VALUES (1, 'a', '100000000000001', 'own');"
            "INSERT INTO up_roles (id, type) VALUES (1, 'cashier');"
            "INSERT INTO up_users_role_links (user_id, role_id) VALUES (1, 1);"
            "INSERT INTO orders (user_code, pos_id, code, order_time, final_bill, status) VALUES "
            "  ('100000000000001', gen_random_uuid(), '20240301000001', '2024-03-01 10:00:00', 1100, 'incomplete'),"
            "  ('100000000000001', gen_random_uuid(), '20240301000002', NULL, NULL, NULL)");
    }

    test::StoreDatabase store;
    PostgresAccess& access() { return store.registry.get<PostgresAccess>(); }
};

TEST_F(RowFormTest, TheRegistersJoinsReadTheSameFromCellsAsFromMaps) {
    // A later column of the same name wins: the manufacturer's name and the role's type.
    expectSameRecords<ProductDto>(access(),
                                  "SELECT p.*, m.name AS name_manufacturer FROM products p "
                                  "LEFT JOIN products_manufacturer_links pml ON pml.product_id = p.id "
                                  "LEFT JOIN manufacturers m ON m.id = pml.manufacturer_id ORDER BY p.id",
                                  2);
    expectSameRecords<CustomerDto>(access(),
                                   "SELECT c.*, r.id AS id_rank FROM customers c "
                                   "LEFT JOIN customers_rank_links crl ON crl.customer_id = c.id "
                                   "LEFT JOIN ranks r ON r.id = crl.rank_id ORDER BY c.id",
                                   2);
    expectSameRecords<UserDto>(access(),
                               "SELECT u.*, r.type AS role_type FROM up_users u "
                               "LEFT JOIN up_users_role_links url ON url.user_id = u.id "
                               "LEFT JOIN up_roles r ON r.id = url.role_id",
                               1);
    expectSameRecords<OrderDto>(access(), "SELECT * FROM orders ORDER BY code", 2);
}

// A statement's columns are worked out once and kept with it: another record
// type, a later run and a table changed under it still read their own columns.
TEST_F(RowFormTest, AStatementReadAgainReadsTheSameAsItsMapsEachTime) {
    const std::string orders = "SELECT * FROM orders ORDER BY code";
    expectSameRecords<OrderDto>(access(), orders, 2);
    expectSameRecords<ProductDto>(access(), orders, 2);
    expectSameRecords<OrderDto>(access(), orders, 2);
    // The store server moves a column to the end while the register runs.
    store.exec("ALTER TABLE orders DROP COLUMN final_bill; ALTER TABLE orders ADD COLUMN final_bill int DEFAULT 5");
    expectSameRecords<OrderDto>(access(), orders, 2);
    EXPECT_EQ(access().query(orders).at(0)["final_bill"], 5);
}

TEST_F(RowFormTest, OddRowsReadTheSameOrFailTheSame) {
    // Columns missing, a value of the wrong kind, a name given three times.
    expectSameRecords<ProductDto>(access(), "SELECT 7 AS id, '49' AS code", 1);
    expectSameRecords<ProductDto>(access(), "SELECT 'seven' AS id, '49' AS code", 1);
    expectSameRecords<CustomerDto>(access(), "SELECT 1 AS point, NULL::int AS point, 3 AS point", 1);
    expectSameRecords<OrderDto>(access(), "SELECT 'not a time' AS order_time, 'x' AS code", 1);
    expectSameRecords<ProductDto>(access(), "SELECT * FROM products WHERE false", 0);
}

}  // namespace
}  // namespace pos
