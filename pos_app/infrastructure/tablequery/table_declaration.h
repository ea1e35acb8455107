#pragma once

#include <string>
#include <vector>

#include "infrastructure/tablequery/column.h"

namespace pos {

// A table as the program declares it: its name without schema and its
// columns in table order.
struct TableDeclaration {
    std::string tableName;
    std::vector<Column> columns;
};

}  // namespace pos
