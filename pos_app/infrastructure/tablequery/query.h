#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/core/json.h"
#include "infrastructure/tablequery/column.h"
#include "infrastructure/tablequery/order_builder.h"
#include "infrastructure/tablequery/statement.h"
#include "infrastructure/tablequery/where_builder.h"

namespace pos {

// One statement being built over a table's declared columns: a condition
// builder per column, a sort with its tie-breakers, a limit and an offset.
// Only declared columns can carry a condition, so no caller text becomes an
// identifier.
class Query {
public:
    explicit Query(std::vector<Column> columns = {});

    std::optional<int> limit;
    std::optional<int> offset;
    std::optional<OrderBuilder> order;
    // A substring search: planned with its values at each run
    // (PostgresAccess::kPlannedWithItsValues).
    bool plannedWithItsValues = false;

    // The column's builder, or nullptr for a column the query does not declare.
    WhereBuilder* where(const std::string& columnName);
    // `where` for a caller that needs the builder: an undeclared column fails
    // with std::invalid_argument instead of handing back nothing.
    WhereBuilder& require(const std::string& columnName);
    // Joins the condition that `where` returned last to the next one by OR.
    void orWhere();
    void orderBy(const std::string& columnName, bool descending = false);
    // Breaks the ties of the sort so far; without one it is the sort. A page
    // or a first row is only the same row each time when the sort ends with a
    // unique key.
    void thenBy(const std::string& columnName, bool descending = false);

    // The tail: conditions, order, limit and offset; empty or starting with a blank.
    Statement compile() const;
    // Appends the tail to a statement whose earlier values are already bound.
    void compileInto(Statement& out) const;

    // The head of a read: "select <fields> from <table>" and this query's own
    // order, limit and offset. No fields: every column; an empty list: "1".
    std::string compileRead(const std::optional<std::vector<std::string>>& fields, const std::string& tableRef) const;

    // Every row keeps only the keys that `columns` allows; no rows: nothing.
    static std::optional<Statement> compileInsert(std::vector<Json> rows, const std::vector<std::string>& columns,
                                                  const std::string& tableRef);

    // Sets every key of `values` but "id" on the row with `id`; empty text
    // when there is nothing to set.
    static Statement compileUpdate(const Json& values, const std::string& tableRef, const Json& id);

    const std::vector<Column>& columns() const { return columns_; }
    const std::vector<std::pair<std::string, WhereBuilder>>& conditions() const { return conditions_; }

    // For the debug log only.
    std::string toString() const;

private:
    void compileTail(Statement& out) const;

    std::vector<std::pair<std::string, WhereBuilder>> conditions_;
    int counter_ = 0;
    std::vector<Column> columns_;
};

// A column name written into a statement must be a plain identifier; anything
// else fails with std::invalid_argument before a statement is built.
const std::string& requireColumnName(const std::string& name);

// `public."name"`: how every statement names a table.
std::string tableReference(const std::string& tableName);

}  // namespace pos
