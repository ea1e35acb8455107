/*
 * Turns the column and index enumerations into fixed text and tells which column types count as
 * character types. The returned views point at string literals, so they stay valid for the whole
 * run.
 */
#include "infrastructure/tablequery/column.h"

namespace pos {

std::string_view columnTypeName(ColumnType type) {
    // Leaving out a default lets compilers warn when a new type has no text here. A value outside
    // the enumeration falls through to the empty string.
    switch (type) {
        case ColumnType::varchar:
            return "varchar";
        case ColumnType::char_:
            return "char";
        case ColumnType::nchar:
            return "nchar";
        case ColumnType::nvarchar:
            return "nvarchar";
        case ColumnType::nvarcharMax:
            // The two max types carry their parentheses in the name itself, unlike the types that
            // take a declared length.
            return "nvarchar(max)";
        case ColumnType::varcharMax:
            return "varchar(max)";
        case ColumnType::int_:
            return "int";
        case ColumnType::serial:
            return "serial";
        case ColumnType::uuid:
            return "uuid";
        case ColumnType::bool_:
            return "bool";
        case ColumnType::text:
            return "text";
        case ColumnType::timestamp:
            return "timestamp";
        case ColumnType::date:
            return "date";
        case ColumnType::doublePrecision:
            return "double precision";
        case ColumnType::float_:
            return "float";
        case ColumnType::numeric:
            return "numeric";
        case ColumnType::jsonb:
            return "jsonb";
    }
    return "";
}

// The two max types count as character types, but text does not.
bool isCharacterType(ColumnType type) {
    switch (type) {
        case ColumnType::varchar:
        case ColumnType::char_:
        case ColumnType::nchar:
        case ColumnType::nvarchar:
        case ColumnType::nvarcharMax:
        case ColumnType::varcharMax:
            return true;
        // A new character type must be added above by hand, because this default quietly answers
        // false for it.
        default:
            return false;
    }
}

// The text includes the enumeration's own name, so it is a label and not SQL.
std::string_view indexTypeText(IndexType index) {
    switch (index) {
        case IndexType::none:
            return "IndexType.none";
        case IndexType::primaryKey:
            return "IndexType.primaryKey";
        case IndexType::unique:
            return "IndexType.unique";
    }
    return "";
}

}  // namespace pos
