#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/core/json.h"

struct pg_result;

namespace pos {

// The column names of one statement's results, by name, and the columns of
// each record type read from them: worked out for the first result and kept
// with the prepared statement, whose later results have the same columns.
class ResultColumns {
public:
    explicit ResultColumns(const pg_result* result);

    // Whether `result` has the columns these were worked out for.
    bool describes(const pg_result* result) const;
    // The column holding `name`: a name given twice answers its later
    // column, as a row's map keeps the later value; -1 when there is none.
    int column(std::string_view name) const;

    // The columns of a list of names (-1 for a name without one), worked out
    // once for the list that `key` stands for: a record reader asks with the
    // record type's own key.
    template <typename ForEachName>
    const std::vector<int>& columnsOf(const void* key, ForEachName&& forEachName) const {
        for (const auto& [listKey, columns] : lists_) {
            if (listKey == key) return columns;
        }
        std::vector<int> columns;
        forEachName([&](std::string_view name) { columns.push_back(column(name)); });
        return lists_.emplace_back(key, std::move(columns)).second;
    }

private:
    // Column names in name order, a repeated name's columns in column order.
    std::vector<std::pair<std::string, int>> byName_;
    std::vector<std::string> names_;
    mutable std::vector<std::pair<const void*, std::vector<int>>> lists_;
};

// One result of the server, read in place: a cell is converted when it is
// asked for, and no map of a row is built unless one is asked for.
//
// The conversions: a bytea becomes a list of integers 0 to 255; a numeric
// stays its decimal text; a uuid is its text; a date or a timestamp becomes
// "yyyy-MM-dd HH:mm:ss.mmm" (three more digits when there are microseconds),
// its wall-clock time as stored and without a zone, while a timestamp with a
// zone is moved to UTC and followed by "Z"; integers, reals, booleans and
// JSON become their JSON values; anything else is its text. Numbers are read
// in the C locale's form, whatever the process's locale.
class ResultRows {
public:
    // `kept`: the statement's columns as worked out before, used when they
    // describe this result; else they are worked out for it alone.
    explicit ResultRows(const pg_result* result, const ResultColumns* kept = nullptr);
    ResultRows(const ResultRows&) = delete;
    ResultRows& operator=(const ResultRows&) = delete;

    int size() const;
    // The column holding `name`: a name given twice answers its later
    // column, as a row's map keeps the later value; -1 when there is none.
    int column(std::string_view name) const { return columns_->column(name); }
    bool isNull(int row, int column) const;
    Json cell(int row, int column) const;
    // The row as an ordered map keyed by column name; a name given twice
    // keeps its first place and the later value.
    Json map(int row) const;

    // The columns of a list of names (-1 for a name without one), worked out
    // once per statement for the list that `key` stands for.
    template <typename ForEachName>
    const std::vector<int>& columnsOf(const void* key, ForEachName&& forEachName) const {
        return columns_->columnsOf(key, std::forward<ForEachName>(forEachName));
    }

private:
    const pg_result* result_;
    std::unique_ptr<const ResultColumns> own_;
    const ResultColumns* columns_;
};

// One row of a result.
class ResultRow {
public:
    ResultRow(const ResultRows& rows, int row) : rows_(rows), row_(row) {}

    const ResultRows& rows() const { return rows_; }
    int index() const { return row_; }
    // The value under `name`, as the row's map holds it; null when no column has the name.
    Json operator[](std::string_view name) const {
        const int column = rows_.column(name);
        return column < 0 ? Json(nullptr) : rows_.cell(row_, column);
    }
    Json map() const { return rows_.map(row_); }

private:
    const ResultRows& rows_;
    int row_;
};

}  // namespace pos
