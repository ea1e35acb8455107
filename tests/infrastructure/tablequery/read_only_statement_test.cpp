/*
 * Checks the decision whether a statement's text alone shows it to be a plain read, which is what
 * permits sending it a second time.
 */
#include "infrastructure/tablequery/read_only_statement.h"

#include <gtest/gtest.h>

namespace pos {
namespace {

// A read is sent again after its session was lost under it; anything whose
// second run could change something never is.
TEST(ReadOnlyStatement, OnlyASelectWithoutSideEffectsIsARead) {
    // Words count as a whole and by position: deleted and update_count are ordinary columns, and a
    // leading comment or bracket does not hide the SELECT. A SELECT is still refused when it locks
    // rows, writes with INTO, or calls a function that acts on a sequence, a setting, a lock or
    // another session. The answer leans towards false: even a WITH that only selects is refused,
    // as are an unclosed comment and an empty text.
    const struct {
        const char* text;
        bool read;
    } cases[] = {
        {"SELECT p.*, m.name AS name_manufacturer FROM products p LEFT JOIN manufacturers m ON m.id = p.manufacturer "
         "WHERE p.code = $1 AND p.deleted_at IS NULL",
         true},
        {"/* planned with its values */ select * from products where code LIKE $1 ORDER BY code, id LIMIT 20", true},
        {"  (SELECT id FROM orders WHERE updated_at > $1) UNION ALL (SELECT id FROM reserved)", true},
        {"-- the day's sales\nSELECT count(*) FROM orders", true},
        {"select deleted, inserted_by, update_count from audit", true},
        {"INSERT INTO withdrawal (withdraw_money) VALUES ($1) RETURNING id", false},
        {"UPDATE pos SET exchange_money = $1 WHERE id = $2", false},
        {"DELETE FROM reserved WHERE id = $1", false},
        {"WITH gone AS (DELETE FROM reserved WHERE id = $1 RETURNING id) SELECT id FROM gone", false},
        {"WITH c AS (SELECT 1) SELECT * FROM c", false},
        {"SELECT * INTO copied FROM orders", false},
        {"SELECT pg_advisory_xact_lock($1, hashtext($2))", false},
        {"SELECT pg_try_advisory_lock($1)", false},
        {"SELECT nextval('reserved_coupon_links_id_seq')", false},
        {"SELECT setval('tickets', 1)", false},
        {"SELECT set_config('pos.pw', $1, false)", false},
        {"SELECT id FROM orders WHERE id = $1 FOR UPDATE", false},
        {"SELECT id FROM orders WHERE id = $1 FOR SHARE", false},
        {"SELECT pg_notify('tills', 'x')", false},
        {"SELECT pg_terminate_backend($1)", false},
        {"COMMIT", false},
        {"SET statement_timeout TO 1000", false},
        {"/* an open comment SELECT 1", false},
        {"", false},
    };
    // The statement is added to the failure message because the table has no case names.
    for (const auto& c : cases) {
        EXPECT_EQ(readOnlyStatement(c.text), c.read) << c.text;
    }
}

}  // namespace
}  // namespace pos
