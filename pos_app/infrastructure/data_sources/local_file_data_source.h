#pragma once

#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"

namespace pos {

// Declares no table: the file repository runs its own statements on the store
// server's file tables through the shared connection.
class LocalFileDataSource {
public:
    explicit LocalFileDataSource(ServiceRegistry& registry) : registry_(registry) {}
    PostgresAccess& access() const { return registry_.get<PostgresAccess>(); }

private:
    ServiceRegistry& registry_;
};

}  // namespace pos
