#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "domain/core/json.h"
#include "domain/core/record.h"
#include "domain/core/state_error.h"
#include "infrastructure/tablequery/connection_source.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "infrastructure/tablequery/query.h"
#include "infrastructure/tablequery/record_insert.h"
#include "infrastructure/tablequery/row_form.h"
#include "infrastructure/tablequery/table_declaration.h"
#include "platform/debug_log.h"

namespace pos {

// The table operations of one declared table over the shared connection,
// which is looked up at each use.
template <typename R>
class PostgresManager {
public:
    PostgresManager(ConnectionSource connection, TableDeclaration table)
        : connection_(std::move(connection)), table_(std::move(table)) {
        if constexpr (Record<R>) inserts_ = std::make_shared<const RecordInsert<R>>(table_);
    }
    virtual ~PostgresManager() = default;

    const std::string& tableName() const { return table_.tableName; }
    // A new list on every call.
    std::vector<Column> columns() const { return table_.columns; }
    PostgresAccess& access() const { return connection_.get(); }

    // The record of one result row, read straight from its cells; none
    // leaves the row out of the result.
    virtual std::optional<R> entity(const ResultRow& row) const { return RowForm<R>::fromRow(row); }

    void create() const {
        std::string text = "CREATE TABLE IF NOT EXISTS " + tableReference(tableName()) + " (";
        const auto& columns = table_.columns;
        for (size_t i = 0; i < columns.size(); ++i) {
            text += columnDefinition(columns[i]);
            if (i + 1 < columns.size()) text += ",";
        }
        text += ")";
        debugLog()->debug("create: {}", text);
        access().query(text);
    }

    // Answers the rows as the database stored them, with the keys it assigned;
    // with `ignoreConflict` a row that meets an existing key is left out.
    std::vector<R> insert(const std::vector<R>& records, bool ignoreConflict = false) const {
        if (records.empty()) throw StateError("No values have been specified for update.");
        if constexpr (Record<R>) {
            std::string tail = ignoreConflict ? " ON CONFLICT DO NOTHING RETURNING " : " RETURNING ";
            const auto returned = fields<R>();
            for (size_t i = 0; i < returned.size(); ++i) tail += (i ? ", " : "") + returned[i];
            std::vector<R> stored;
            insertRows(records, tail, [&](const ResultRows& rows) { stored = deserializeRows(rows); });
            return stored;
        }
        std::vector<Json> rows;
        rows.reserve(records.size());
        for (const auto& record : records) rows.push_back(rowToBind(RowForm<R>::toRow(record)));
        // A record names its own columns; a plain row map gets the declared ones.
        std::vector<std::string> returning;
        if constexpr (std::is_same_v<R, Json>) {
            for (const auto& column : table_.columns) returning.push_back(column.name);
        } else {
            returning = fields<R>();
        }
        std::vector<std::string> allowed;
        std::copy_if(returning.begin(), returning.end(), std::back_inserter(allowed),
                     [](const std::string& f) { return f != "id" && f != "uuid"; });
        auto statement = Query().compileInsert(std::move(rows), allowed, tableReference(tableName()));
        if (!statement) return {};
        if (ignoreConflict) statement->text += " ON CONFLICT DO NOTHING";
        debugLog()->debug("insert: {}", statement->text);
        return readStatement(*statement, returning);
    }

    // Inserts the records and answers them as given, each with the values the
    // database gave the columns of `assigned` (its generated key, say): no
    // more comes back than the caller uses. Every record is one row, in order.
    std::vector<R> insertAssigning(const std::vector<R>& records,
                                   const std::vector<std::string>& assigned) const requires Record<R> {
        if (records.empty()) throw StateError("No values have been specified for update.");
        std::string tail;
        for (size_t i = 0; i < assigned.size(); ++i) {
            tail += (i ? ", " : " RETURNING ") + requireColumnName(assigned[i]);
        }
        std::vector<R> stored = records;
        insertRows(records, tail, [&](const ResultRows& rows) {
            if (assigned.empty()) return;
            if (rows.size() != static_cast<int>(records.size())) {
                throw StateError("the insert answered " + std::to_string(rows.size()) + " rows for " +
                                 std::to_string(records.size()));
            }
            static const char key = 0;  // the record type's fields in this statement's result
            const auto& columns =
                rows.columnsOf(&key, [](const auto& add) { forEachField<R>([&](const auto& f) { add(f.key); }); });
            for (int row = 0; row < rows.size(); ++row) {
                std::size_t i = 0;
                forEachField<R>([&](const auto& f) {
                    const int column = columns[i++];
                    if (column < 0) return;
                    stored[static_cast<size_t>(row)].*(f.member) = f.codec.read(rows.cell(row, column), f.key);
                });
            }
        });
        return stored;
    }

    // Inserts the records with the unit's next statement and answers nothing
    // (PostgresAccess::sendLater); `failed` makes a failure the caller's own.
    void insertLater(const std::vector<R>& records, PostgresAccess::Failed failed) const requires Record<R> {
        if (records.empty()) throw StateError("No values have been specified for update.");
        const std::string text = inserts_->text(records.size(), "");
        access().sendLater(text, inserts_->values(records), std::move(failed));
    }

    std::vector<R> read(const Query& query,
                        const std::optional<std::vector<std::string>>& fields = std::nullopt) const {
        Statement statement;
        try {
            statement.text = Query().compileRead(fields, tableReference(tableName()));
            if (query.plannedWithItsValues) statement.text.insert(0, PostgresAccess::kPlannedWithItsValues);
            query.compileInto(statement);
        } catch (const std::exception& e) {
            debugLog()->debug("{}", e.what());
            throw;
        }
        debugLog()->debug("read: {}", statement.text);
        return readStatement(statement);
    }

    // As read, but inside a unit the statement goes out with the unit's next
    // one, in its round trip (PostgresAccess::sendLater): `answered` is handed
    // the records once they come, before that statement's call returns, and
    // never when the read or a statement sent before it failed. Outside a
    // unit it runs at once.
    void readLater(const Query& query, std::function<void(std::vector<R>)> answered) const {
        Statement statement;
        statement.text = Query().compileRead(std::nullopt, tableReference(tableName()));
        query.compileInto(statement);
        PostgresAccess::ParameterTexts values;
        values.reserve(statement.params.size());
        for (const auto& value : statement.params) {
            values.push_back(value.is_null() ? std::nullopt : std::optional(parameterText(value)));
        }
        access().sendLater(
            statement.text, std::move(values), nullptr,
            [this, answered = std::move(answered)](const ResultRows& rows) { answered(deserializeRows(rows)); });
    }

    std::vector<Json> update(const Json& values, const Json& id) const {
        const auto statement = Query::compileUpdate(rowToBind(values), tableReference(tableName()), id);
        if (statement.empty()) return {};
        return access().query(statement);
    }

    // Deletes the rows whose `triggerField` holds `value`.
    std::vector<R> remove(const Json& value, const std::string& triggerField = "id") const {
        Statement statement;
        statement.text =
            "delete from " + tableReference(tableName()) + " where " + requireColumnName(triggerField) + "=";
        statement.text += statement.bind(value);
        return readStatement(statement);
    }

    // The row as its values are bound: an empty text in a uuid column is an
    // absent id and goes as NULL, since the empty text is no uuid; a whole
    // real in an integer column goes as that integer, which the column reads
    // (a fraction still fails there rather than being cut).
    Json rowToBind(Json row) const {
        for (const auto& column : table_.columns) {
            const auto it = row.find(column.name);
            if (it == row.end()) continue;
            if (column.type == ColumnType::uuid && it->is_string() &&
                it->template get_ref<const std::string&>().empty()) {
                *it = nullptr;
            }
            if ((column.type == ColumnType::int_ || column.type == ColumnType::serial) && it->is_number_float()) {
                const double value = it->template get<double>();
                if (std::trunc(value) == value && std::fabs(value) < 9.0e15) *it = static_cast<int64_t>(value);
            }
        }
        return row;
    }

    // Runs a statement of the caller's own on the shared connection and reads
    // its rows as this table's records, straight from the cells.
    std::vector<R> readStatement(const Statement& statement,
                                 const std::vector<std::string>& returningFields = {}) const {
        std::vector<R> records;
        access().visit(
            statement, [&](const ResultRows& rows) { records = deserializeRows(rows); }, returningFields);
        return records;
    }

    // The records of a result's rows, in order; rows `entity` declines are left out.
    std::vector<R> deserializeRows(const ResultRows& rows) const {
        std::vector<R> records;
        records.reserve(static_cast<size_t>(rows.size()));
        for (int row = 0; row < rows.size(); ++row) {
            if (auto record = entity(ResultRow(rows, row))) records.push_back(std::move(*record));
        }
        return records;
    }

    // One column of the creation statement. The program's own uuid keys get
    // their value from the database, since inserts leave them out.
    static std::string columnDefinition(const Column& column) {
        std::string text = column.name + " " + std::string(columnTypeName(column.type));
        if (column.length) {
            text += isCharacterType(column.type) ? " (" + std::to_string(*column.length) + ")"
                                                 : std::to_string(*column.length);
        }
        if (column.type == ColumnType::uuid && column.index == IndexType::primaryKey) {
            text += " DEFAULT gen_random_uuid()";
        }
        if (column.index == IndexType::primaryKey) text += " PRIMARY KEY";
        if (column.index == IndexType::unique) text += " UNIQUE";
        if (!column.nullable) text += " NOT NULL";
        return text;
    }

private:
    template <typename Read>
    void insertRows(const std::vector<R>& records, const std::string& tail, Read&& read) const {
        const std::string text = inserts_->text(records.size(), tail);
        debugLog()->debug("insert: {}", text);
        access().visitTexts(text, inserts_->values(records), read);
    }

    ConnectionSource connection_;
    TableDeclaration table_;
    // Empty for plain row maps, which insert through their keys, and read-only records.
    std::shared_ptr<const RecordInsert<R>> inserts_;
};

}  // namespace pos
