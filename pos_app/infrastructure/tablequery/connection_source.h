#pragma once

#include "infrastructure/tablequery/postgres_access.h"
#include "platform/instance_source.h"

namespace pos {

// Where the data layer finds the process's one connection, at each
// statement: start-up registers the repositories before it opens the
// connection, and a repository made early fails only when it is used.
using ConnectionSource = InstanceSource<PostgresAccess>;

}  // namespace pos
