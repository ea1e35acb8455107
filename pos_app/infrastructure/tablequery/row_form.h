#pragma once

#include <cstddef>
#include <tuple>
#include <vector>

#include "domain/core/json.h"
#include "domain/core/record.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "infrastructure/tablequery/result_rows.h"
#include "infrastructure/tablequery/statement.h"

namespace pos {

// The record of one row, read straight from its cells in the order the
// record lists its fields: the values fromJson would read from the row's map
// (a name given twice gives its later column, an absent one null), without
// building the map.
template <Record R>
R recordOf(const ResultRow& row) {
    static const char key = 0;  // one per record type
    const auto& columns =
        row.rows().columnsOf(&key, [](const auto& add) { forEachField<R>([&](const auto& f) { add(f.key); }); });
    static const Json null = nullptr;
    R record{};
    std::size_t i = 0;
    forEachField<R>([&](const auto& f) {
        const int column = columns[i++];
        if (column < 0 || row.rows().isNull(row.index(), column)) {
            record.*(f.member) = f.codec.read(null, f.key);
        } else {
            record.*(f.member) = f.codec.read(row.rows().cell(row.index(), column), f.key);
        }
    });
    return record;
}

// The row form of a record type: a record of the framework (or a read-only
// record with its own `fromJson`), or the row map itself (Json) for a table
// whose rows are not read as records.
template <typename R>
struct RowForm {
    static Json toRow(const R& record) { return toJson(record); }
    static R fromRow(const Json& row) {
        if constexpr (requires { R::fromJson(row); }) {
            return R::fromJson(row);
        } else {
            return fromJson<R>(row);
        }
    }
    static R fromRow(const ResultRow& row) {
        if constexpr (requires(const Json& map) { R::fromJson(map); }) {
            return R::fromJson(row.map());
        } else {
            return recordOf<R>(row);
        }
    }
    static std::vector<R> fromRows(const ResultRows& rows) {
        std::vector<R> records;
        records.reserve(static_cast<std::size_t>(rows.size()));
        for (int row = 0; row < rows.size(); ++row) records.push_back(fromRow(ResultRow(rows, row)));
        return records;
    }
};

template <>
struct RowForm<Json> {
    static Json toRow(const Json& row) { return row; }
    static Json fromRow(const Json& row) { return row; }
    static Json fromRow(const ResultRow& row) { return row.map(); }
    static std::vector<Json> fromRows(const ResultRows& rows) {
        std::vector<Json> maps;
        maps.reserve(static_cast<std::size_t>(rows.size()));
        for (int row = 0; row < rows.size(); ++row) maps.push_back(rows.map(row));
        return maps;
    }
};

// Runs the statement and reads its rows as records of type R.
template <typename R>
std::vector<R> readRecords(PostgresAccess& access, const Statement& statement,
                           const std::vector<std::string>& returningFields = {}) {
    std::vector<R> records;
    access.visit(
        statement, [&](const ResultRows& rows) { records = RowForm<R>::fromRows(rows); }, returningFields);
    return records;
}

}  // namespace pos
