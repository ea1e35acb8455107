#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "domain/core/json.h"

struct pg_result;

namespace pos {

// One result of the server, read in place: a cell is converted when it is
// asked for, and no map of a row is built unless one is asked for.
//
// The conversions: a bytea becomes a list of integers 0 to 255; a numeric
// stays its decimal text; a uuid is its text; a date or a timestamp becomes
// "yyyy-MM-dd HH:mm:ss.mmm" (three more digits when there are microseconds)
// followed by "Z", a timestamp with a zone moved to UTC first; integers,
// reals, booleans and JSON become their JSON values; anything else is its
// text. Numbers are read in the C locale's form, whatever the process's
// locale.
class ResultRows {
public:
    explicit ResultRows(const pg_result* result);

    int size() const;
    // The column holding `name`: a name given twice answers its later
    // column, as a row's map keeps the later value; -1 when there is none.
    int column(std::string_view name) const;
    bool isNull(int row, int column) const;
    Json cell(int row, int column) const;
    // The row as an ordered map keyed by column name; a name given twice
    // keeps its first place and the later value.
    Json map(int row) const;

    // The columns of a list of names (-1 for a name without one), worked out
    // once per result for the list that `key` stands for: a record reader
    // asks for every row, with the record type's own key.
    template <typename ForEachName>
    const std::vector<int>& columnsOf(const void* key, ForEachName&& forEachName) const {
        if (columnsKey_ != key) {
            columns_.clear();
            forEachName([&](std::string_view name) { columns_.push_back(column(name)); });
            columnsKey_ = key;
        }
        return columns_;
    }

private:
    const pg_result* result_;
    // Column names in name order, a repeated name's columns in column order.
    std::vector<std::pair<std::string_view, int>> byName_;
    mutable const void* columnsKey_ = nullptr;
    mutable std::vector<int> columns_;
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
