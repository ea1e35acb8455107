#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pos {

// The SQL type of a declared column, written into the table definition as its
// text. The character types take their length in parentheses.
enum class ColumnType {
    varchar,
    char_,
    nchar,
    nvarchar,
    nvarcharMax,
    varcharMax,
    int_,
    serial,
    uuid,
    bool_,
    text,
    timestamp,
    date,
    doublePrecision,
    float_,
    numeric,
    // A column that must hand a list back to its reader.
    jsonb,
};

std::string_view columnTypeName(ColumnType type);
bool isCharacterType(ColumnType type);

enum class IndexType { none, primaryKey, unique };

// "IndexType.none", "IndexType.primaryKey", "IndexType.unique".
std::string_view indexTypeText(IndexType index);

// One column of a table as the program declares it.
struct Column {
    bool nullable = true;
    std::string name;
    std::optional<int> length;
    ColumnType type = ColumnType::varchar;
    IndexType index = IndexType::none;

    bool operator==(const Column&) const = default;
};

}  // namespace pos
