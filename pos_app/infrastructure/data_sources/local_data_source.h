#pragma once

#include "infrastructure/data_sources/local_tables.h"
#include "infrastructure/tablequery/postgres_manager.h"

namespace pos {

// The data source of one declared table, reading its rows as records of type
// R through the record's own map reader. Each table's data source is this
// template with its record and its declaration, for example
//   using LocalStoreDataSource = LocalDataSource<StoreDto, local_tables::stores>;
// A table whose rows are not read as records uses Json for R.
template <typename R, const TableDeclaration& (*Table)()>
class LocalDataSource : public PostgresManager<R> {
public:
    explicit LocalDataSource(ConnectionSource connection) : PostgresManager<R>(std::move(connection), Table()) {}
};

}  // namespace pos
