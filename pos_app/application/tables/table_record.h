#pragma once

#include "domain/core/json.h"
#include "domain/core/record.h"

namespace pos {

// A table's records are values (a record) or shared objects (a cart row);
// these reach through either.

// The record's cells: its getRows map, empty for a record without one.
template <typename Row>
Json tableCells(const Row& row) {
    if constexpr (requires { row->getRows(); }) {
        return row->getRows();
    } else {
        return getRows(row);
    }
}

template <typename Row>
auto tableRowId(const Row& row) {
    if constexpr (requires { row->id(); }) {
        return row->id();
    } else {
        return row.id();
    }
}

}  // namespace pos
