#pragma once

#include <utility>

#include "infrastructure/tablequery/connection_source.h"
#include "infrastructure/tablequery/postgres_access.h"

namespace pos {

// Declares no table: the file repository runs its own statements on the store
// server's file tables through the shared connection.
class LocalFileDataSource {
public:
    explicit LocalFileDataSource(ConnectionSource connection) : connection_(std::move(connection)) {}
    PostgresAccess& access() const { return connection_.get(); }

private:
    ConnectionSource connection_;
};

}  // namespace pos
