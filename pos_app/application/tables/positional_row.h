#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "application/tables/column_config.h"
#include "application/tables/table_record.h"

namespace pos {

// A demonstration record as a grid row: its n-th cell goes under the n-th
// column, whatever the cell's own key (the records were written for tables
// whose column keys differ from theirs).
template <typename Record>
struct PositionalRow {
    Record record;
    std::shared_ptr<const std::vector<std::string>> keys;

    static std::shared_ptr<const std::vector<std::string>> keysOf(const ColumnEntries& columns) {
        auto keys = std::make_shared<std::vector<std::string>>();
        for (const auto& column : columns) keys->push_back(column.first);
        return keys;
    }

    int64_t id() const { return -1; }
    Json getRows() const {
        const Json cells = tableCells(record);
        Json row = Json::object();
        std::size_t i = 0;
        for (const auto& cell : cells.items()) {
            if (i < keys->size()) row[(*keys)[i]] = cell.value();
            ++i;
        }
        return row;
    }
};

}  // namespace pos
